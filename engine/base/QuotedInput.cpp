/*
 * Escapes untrusted text one byte at a time into printable ASCII, cut after a number of input
 * bytes; the output can be up to four times as long.
 */
#include "engine/base/QuotedInput.h"

#include <cstdio>

namespace engine {
namespace {

// Appends at most `maxBytes` of `text`, escaped; true when some was left out.
bool appendEscaped(std::string& out, std::string_view text, size_t maxBytes) {
    for (size_t i = 0; i < text.size() && i < maxBytes; ++i) {
        // Unsigned, or a byte such as 0xe9 could turn negative and print as more than two hex
        // digits.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return text.size() > maxBytes;
}

} // namespace

std::string quotedInput(std::string_view text, size_t maxBytes) {
    std::string out = "\"";
    bool cut = appendEscaped(out, text, maxBytes);
    // The dots go outside the quotes, so they cannot be mistaken for input.
    out += cut ? "\"..." : "\"";
    return out;
}

std::string escapedInput(std::string_view text, size_t maxBytes) {
    std::string out;
    if (appendEscaped(out, text, maxBytes)) out += "...";
    return out;
}

} // namespace engine
