#pragma once

#include <string>
#include <vector>

namespace kuri {

/// A small window that says why this launch ends, for a game started from
/// a desktop launcher, where standard error is seen by no one. It closes by
/// itself after a few seconds, or on a click, a key or its close button.
class LaunchNotice {
public:
    /// Shows `lines` (UTF-8, one a row) for at most `seconds`; does nothing
    /// without a display. Blocks until it has closed.
    static void show(const std::string& title, const std::vector<std::string>& lines,
                     double seconds);
};

} // namespace kuri
