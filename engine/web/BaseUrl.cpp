/*
 * Strips a known scheme and the slashes around what follows, then scans the whole URL for refused
 * characters.
 */
#include "engine/web/BaseUrl.h"

#include "engine/web/UrlPrefix.h"

namespace engine {

bool isUsableBaseUrl(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://", "file:"})
        if (startsWithNoCase(url, scheme)) {
            rest = url.substr(scheme.size());
            break;
        }
    while (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    while (!rest.empty() && rest.front() == '/')
        rest.remove_prefix(1);
    if (rest.empty()) return false;
    for (char c : url)
        if (c == '?' || c == '#' || static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

} // namespace engine
