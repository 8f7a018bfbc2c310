/*
 * Builds the display part of an error message from two environment values, passing each through a
 * filter that bounds its length and keeps control bytes out of the output.
 */
#include "apps/kuri/DisplayName.h"

#include <string_view>

namespace kuri {
namespace {

// Longest piece of a value a message repeats.
constexpr size_t kMaxShown = 64;

std::string shown(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size() && i < kMaxShown; ++i) {
        unsigned char c = static_cast<unsigned char>(value[i]);
        out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    if (value.size() > kMaxShown) out += "...";
    return out;
}

} // namespace

std::string describeDisplays(const char* x11Display, const char* waylandDisplay) {
    std::string out;
    if (x11Display && *x11Display) out = "DISPLAY=" + shown(x11Display);
    if (waylandDisplay && *waylandDisplay)
        out += (out.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + shown(waylandDisplay);
    return out.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : out;
}

} // namespace kuri
