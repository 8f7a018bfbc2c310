#pragma once

#include <string>

namespace kuri {

/// The displays the environment names, for a message about a display that
/// cannot be opened: "DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", both joined
/// by ", ", or "neither DISPLAY nor WAYLAND_DISPLAY is set". The arguments
/// are the variables' values (nullptr or empty when unset); each value is
/// quoted shortened and with unprintable bytes shown as '?'.
std::string describeDisplays(const char* x11Display, const char* waylandDisplay);

} // namespace kuri
