/*
 * Tests a link's length, its scheme in any letter case, the first host character and then each
 * byte.
 */
#include "engine/host/BrowsableUrl.h"

#include "engine/web/UrlPrefix.h"

namespace engine {
bool isBrowsableUrl(std::string_view url) {
    if (url.size() > kMaxBrowsableUrlBytes) return false;
    size_t hostStart = 0;
    if (startsWithNoCase(url, "https://"))
        hostStart = 8;
    else if (startsWithNoCase(url, "http://"))
        hostStart = 7;
    else
        return false;
    if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '?' ||
        url[hostStart] == '#')
        return false;
    // Unsigned, so bytes from 0x80 up pass even where a plain char would make them negative.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace engine
