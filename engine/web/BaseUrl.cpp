#include "engine/web/BaseUrl.h"

namespace engine {
namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

} // namespace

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
