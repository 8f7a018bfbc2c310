// Feeds arbitrary text to the desktop host as a link to open. Only an
// http or https URL with a host, without spaces or control characters and
// within the length limit, may reach the browser, and then unchanged.

#include "engine/backends/sdl/DesktopHostChannel.h"
#include "engine/platform/Log.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool startsNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The rule written out again, independently of the channel's code.
bool browsable(std::string_view url) {
    if (url.size() > engine::sdl::DesktopHostChannel::kMaxUrlBytes) return false;
    size_t host = startsNoCase(url, "https://") ? 8 : startsNoCase(url, "http://") ? 7 : 0;
    if (host == 0 || host >= url.size()) return false;
    if (url[host] == '/' || url[host] == '?' || url[host] == '#') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogEcho(false);
        return true;
    }();
    (void)quiet;
    const std::string url(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> opened;
    engine::sdl::DesktopHostChannel channel(
        {[](const engine::sdl::DesktopHostChannel::Dialog&, std::function<void(int)>) {},
         [&opened](const std::string& u) {
             opened.push_back(u);
             return true;
         },
         [](const std::string&) { return true; }, [](const std::string&) {}});
    channel.callStatic("Native", "openUrl", "(Ljava/lang/String;)V", {url});
    const bool expected = browsable(url);
    if (engine::sdl::DesktopHostChannel::isBrowsableUrl(url) != expected) __builtin_trap();
    if (opened.size() != (expected ? 1u : 0u)) __builtin_trap();
    if (expected && opened[0] != url) __builtin_trap();
    return 0;
}
