#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kuri {

/// What the desktop game is told on its command line.
struct DesktopOptions {
    /// Resource root handed to FileUtils.
    std::string resources;
    /// Settings store file; empty for the store's default location.
    std::string store;
    /// Screen made current after launch; empty for the game's own first one.
    std::string start;
    /// Trace destination: empty for none, "-" for standard output.
    std::string trace;
    /// Base URL of the banner and app-list pages; empty for the pages
    /// shipped in the resource tree.
    std::string webBase;
    /// The built-in player plays while the window shows it.
    bool autoplay = false;
    /// Frames to run before quitting on its own; 0 runs until the window closes.
    int64_t quitAfterFrames = 0;
    /// Debug lines on standard error too, not only warnings.
    bool verbose = false;
};

/// Parses the command line into `options`, filling in the default resource
/// tree. Returns nothing to go on, or the exit status to end with at once:
/// 0 after --help (its text in `message`), 2 for a usage error such as a
/// resource root without the game's resources (kGameResources), a --start
/// that is none of `screens` (when given) or a store that is a folder (the
/// reason in `message`).
std::optional<int> parseDesktopOptions(int argc, const char* const* argv, DesktopOptions& options,
                                       std::string& message,
                                       const std::vector<std::string>& screens = {});

/// The resource tree of the build this program belongs to:
/// <executable's folder>/../resources when that is a folder, otherwise the
/// build's resource folder compiled into the program.
std::string defaultResourceDir();

} // namespace kuri
