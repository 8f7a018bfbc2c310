/*
 * Turns file: URLs into local paths and checks that a path lies under a directory. Decoding works
 * on the text alone and keeps dot segments; resolveInsideRoot asks the file system, so it follows
 * them and needs both paths to exist.
 */
#include "engine/web/FileUrl.h"

#include "engine/web/UrlPrefix.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace engine {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> canonical(const std::string& path) {
    // With a null buffer realpath allocates the result itself, so free must release it.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) return std::nullopt;
    return std::string(real.get());
}

} // namespace

bool isFileUrl(std::string_view url) {
    return startsWithNoCase(url, "file:");
}

std::optional<std::string> filePathOfUrl(std::string_view url) {
    // Stricter than isFileUrl: "file:/a" passes there but yields nothing here.
    if (!startsWithNoCase(url, "file://")) return std::nullopt;
    std::string_view rest = url.substr(7);
    // Cut before decoding, so an escaped "%3F" or "%23" stays part of the path.
    rest = rest.substr(0, rest.find_first_of("?#"));
    size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !(host.size() == 9 && startsWithNoCase(host, "localhost")))
        return std::nullopt;
    std::string_view encoded = rest.substr(slash);
    std::string path;
    path.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            path += encoded[i];
            continue;
        }
        // Both digits must be present: in "/a%4" i is 2 and the size 4, so it is refused.
        if (i + 2 >= encoded.size()) return std::nullopt;
        int hi = hexValue(encoded[i + 1]), lo = hexValue(encoded[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return path;
}

std::optional<std::string> resolveInsideRoot(const std::string& path, const std::string& root) {
    if (path.empty() || root.empty()) return std::nullopt;
    auto realRoot = canonical(root);
    auto realPath = canonical(path);
    if (!realRoot || !realPath) return std::nullopt;
    struct stat st {};
    if (::stat(realPath->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // The closing slash keeps root "/a/b" from matching "/a/bc"; "/" already ends in one.
    std::string prefix = *realRoot == "/" ? "/" : *realRoot + "/";
    if (realPath->compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    return realPath;
}

} // namespace engine
