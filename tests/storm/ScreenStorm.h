#pragma once

#include "engine/sim/InputStorm.h"
#include "engine/sim/SimDriver.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

/// One input storm over the game, started on one screen of the screen
/// table, in process, exactly as `kuri-sim` would run it, and the checks
/// after it: no command failed, the current screen is always one of the
/// table's, and once the director is reset and the caches are emptied the
/// live-object count is back where it started. A sanitizer report or a
/// crash ends the process; the record file (written as the storm goes)
/// and the replay command printed beforehand reproduce it.
class ScreenStorm {
public:
    struct Settings {
        std::string screen;
        uint64_t seed = 1;
        /// Simulated frames to storm for (60 a second).
        int64_t frames = 600;
        /// Where the inputs are recorded as a kuri-sim script.
        std::string record;
        /// Where the trace goes (empty: nowhere).
        std::string trace;
        /// Device date at launch (kuri-sim's --date).
        std::string date = "2027-03-01";
        /// Stored settings written before launch (kuri-sim's --set).
        std::vector<std::string> sets;
        /// The storm switches the autoplay player on now and then, so plays
        /// reach their ends (see InputStorm::setAutoplay).
        bool autoplay = false;
        /// A frame whose own work takes longer (wall time) is a fault.
        int64_t frameBudgetMs = kFrameBudgetMs;
    };
    /// 100 ms, 250 ms in a build with the sanitizers (slower by design).
#ifdef KURI_SANITIZE_BUILD
    static constexpr int64_t kFrameBudgetMs = 250;
#else
    static constexpr int64_t kFrameBudgetMs = 100;
#endif
    struct Outcome {
        bool ok = false;
        /// What went wrong, with the frame it happened on.
        std::string failure;
        /// The screen current when the storm ended.
        std::string endScreen;
        /// Every screen that was current at some point.
        std::set<std::string> reached;
        int64_t frames = 0;
        engine::headless::InputStorm::Counts counts;
        int64_t liveBefore = 0, liveAfter = 0;
        /// The longest frame's wall time, frame, screen and input.
        engine::headless::SimDriver::LongestFrame longest;
    };

    /// The stored progress a run with `seed` starts from: a first launch
    /// for even seeds, for odd ones a player who has seen every intro and
    /// owns some entries of both collections (which, from the seed).
    static std::vector<std::string> progressFor(uint64_t seed);
    /// Runs the storm; the store is a fresh temporary file.
    static Outcome run(const Settings& settings);
    /// The kuri-sim command line that replays a run from its record file.
    static std::string replayCommand(const Settings& settings, const std::string& kuriSim);
};
