#include "engine/base/QuotedInput.h"

#include <cstdio>

namespace engine {

std::string quotedInput(std::string_view text, size_t maxBytes) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < maxBytes; ++i) {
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
    out += text.size() > maxBytes ? "\"..." : "\"";
    return out;
}

} // namespace engine
