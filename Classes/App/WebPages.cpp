/*
 * Works out page URLs from one process-wide base. setBase stores it without trailing slashes, base
 * falls back to the shipped folder when it is empty, and join attaches a page's path. The fallback
 * is computed on each call, so it follows a changed resource root.
 */
#include "App/WebPages.h"

#include "engine/files/FileUtils.h"

#include <filesystem>

namespace {

// Empty while the shipped pages are in use.
std::string& setting() {
    static std::string base;
    return base;
}

std::string_view withoutTrailingSlashes(std::string_view s) {
    while (!s.empty() && s.back() == '/')
        s.remove_suffix(1);
    return s;
}

// Characters a URL path keeps as they are.
bool keepsInPath(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

} // namespace

void WebPages::setBase(std::string_view base) {
    setting() = std::string(withoutTrailingSlashes(base));
}

std::string WebPages::base() {
    return setting().empty() ? shippedBase() : setting();
}

std::string WebPages::shippedBase() {
    std::error_code ec;
    std::filesystem::path root = engine::FileUtils::instance().resourceRoot();
    std::filesystem::path absolute = std::filesystem::absolute(root, ec);
    // The error-code form does not throw on a filesystem failure; the root is then used as it was
    // given.
    if (ec) absolute = root;
    absolute = (absolute / kShippedFolder).lexically_normal();
    return fileUrl(withoutTrailingSlashes(absolute.generic_string()));
}

std::string WebPages::join(std::string_view base, std::string_view path) {
    // Both sides lose their slashes before one is added: "a//" and "/b" give "a/b", and an empty
    // path gives "a/".
    base = withoutTrailingSlashes(base);
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    std::string out(base);
    out += '/';
    out += path;
    return out;
}

std::string WebPages::fileUrl(std::string_view absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    if (absolutePath.empty() || absolutePath.front() != '/') out += '/';
    for (char ch : absolutePath) {
        // Unsigned, so that bytes above 127 give a table index of 0 to 15 rather than a negative
        // one.
        auto c = static_cast<unsigned char>(ch);
        if (keepsInPath(c)) {
            out += ch;
        } else {
            out += '%';
            // High half first: a space, 0x20, becomes "%20". Each byte of a multi-byte character
            // is encoded by itself.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
