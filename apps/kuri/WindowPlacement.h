#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kuri {

/// Where the window was and how big, kept between runs in a small text
/// file, one "key value" a line: x, y, width, height (window coordinates of
/// the desktop) and fullscreen (0 or 1).
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;

    bool operator==(const WindowPlacement&) const = default;
};

/// A display's usable area, in desktop coordinates.
struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;
};

/// The placement file: $XDG_CONFIG_HOME/kuri/window.conf when that variable
/// is an absolute path, else $HOME/.config/kuri/window.conf; empty when
/// neither can be used. The arguments are the variables' values (nullptr
/// when unset).
std::string windowPlacementPath(const char* xdgConfigHome, const char* home);

/// Reads `path`: nothing when the file is missing or unreadable, or when a
/// key is missing or a value is not a whole number (unknown keys are
/// skipped, so later versions may add some).
std::optional<WindowPlacement> readWindowPlacement(const std::string& path);

/// Writes `placement` to `path`, making its folder; through a temporary
/// file renamed over the old one, so a crash leaves the old file or the new
/// one. False, with the reason in `error`, when it cannot.
bool writeWindowPlacement(const std::string& path, const WindowPlacement& placement,
                          std::string& error);

/// `placement` moved and shrunk onto a display so the whole window can be
/// seen: onto the display it overlaps most, else the first one; never
/// smaller than `minWidth` x `minHeight`. Without displays it is returned
/// as it is.
WindowPlacement clampToDisplays(WindowPlacement placement, const std::vector<DisplayArea>& displays,
                                int minWidth, int minHeight);

} // namespace kuri
