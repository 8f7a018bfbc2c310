/*
 * Tests how a string begins, folding its ASCII capitals only, so a capital in the prefix never
 * matches.
 */
#include "engine/web/UrlPrefix.h"

namespace engine {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

} // namespace engine
