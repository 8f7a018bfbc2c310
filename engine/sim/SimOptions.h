#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::headless {

/// What one simulator run is told on its command line.
struct SimOptions {
    /// Resource root handed to FileUtils (empty: leave the root as it is).
    std::string resources;
    /// Settings store file the application opens.
    std::string store;
    /// Device clock at launch, seconds since the epoch; the simulated clock
    /// then advances one second every 60 frames.
    std::time_t startTime = 0;
    /// Seed of the random source.
    uint64_t seed = 0;
    /// Trace destination: empty for none, "-" for standard output.
    std::string trace;
    /// Screen the application makes current after launch (empty: its own
    /// first screen). The driver hands it on without knowing screens.
    std::string start;
    /// Where to write the inputs as a replayable script (empty: nowhere).
    std::string record;
    /// Script file, "-" for standard input, empty for no commands at all.
    std::string script;
    /// A stored setting written before launch (--set KEY=VALUE).
    struct StoredSetting {
        std::string key;
        bool isBool = false;
        int32_t value = 0; // 0 or 1 for a boolean
        bool operator==(const StoredSetting&) const = default;
    };
    /// In command-line order; a later one for the same key wins.
    std::vector<StoredSetting> settings;
    /// Base URL of the game's web pages (--web-base); empty for the pages
    /// shipped in the resource tree. The driver hands it on.
    std::string webBase;
    /// The window's size in pixels the game is told (--window WxH), which
    /// picks its pictures' density; screenshots stay 640 x 960.
    int windowWidth = 640, windowHeight = 960;
    /// A frame whose own work takes longer than this many milliseconds of
    /// wall time fails the run (--frame-budget); 0 for no limit.
    int64_t frameBudgetMs = 0;
};

/// Reads "WxH" with W and H whole numbers of pixels from 1 to 16384.
std::optional<std::pair<int, int>> parseWindowSize(std::string_view text);

/// Reads "KEY=VALUE" with VALUE a 32-bit integer or true/false; nothing
/// for anything else (an empty key, no "=", another value).
std::optional<SimOptions::StoredSetting> parseStoredSetting(std::string_view text);

/// What the program around the harness accepts (the harness knows no
/// game); an empty list checks nothing.
struct SimProgram {
    /// The screens --start may name.
    std::vector<std::string> screens;
    /// Files, relative to the resource root, that every run reads: a root
    /// without one of them is not the game's.
    std::vector<std::string> requiredResources;
};

/// Parses the simulator's command line into `options`, filling in the
/// defaults: the resource tree of this build, the system clock for the date
/// and the seed. Returns nothing to go on, or the exit status to end with at
/// once: 0 after --help (its text in `message`), 2 for a usage error (the
/// reason in `message`, quoting at most a short, escaped piece of the bad
/// value, and saying what is accepted). Usage errors besides malformed
/// values: an option given an empty value, a --start screen `program` does
/// not list, a resource root without `program`'s required files, a --store
/// that exists but is not a regular file (a folder, say), a --set key longer
/// than the store holds (SettingsStore::kMaxKeyBytes). The store stays
/// empty unless --store was given.
std::optional<int> parseSimOptions(int argc, const char* const* argv, SimOptions& options,
                                   std::string& message, const SimProgram& program = {});

/// Reads "YYYY-MM-DD" (midnight) or "YYYY-MM-DDTHH:MM:SS" as local time in
/// the time zone TZ names, any year from 0000 to 9999 (before 1970 too).
/// Nothing for anything else, including dates that do not exist such as
/// February 30.
std::optional<std::time_t> parseLocalDateTime(std::string_view text);

/// The resource tree of the build this executable belongs to:
/// <executable's folder>/../resources when that folder exists, otherwise the
/// build's resource folder compiled into the program.
std::string defaultResourceDir();

} // namespace engine::headless
