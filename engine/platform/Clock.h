#pragma once

#include <ctime>
#include <functional>

namespace engine {

/// The device clock: every reading of "now" in the game comes from here, so
/// the simulator can fix the date. Time zones follow TZ.
class Clock {
public:
    /// Seconds since the epoch.
    static std::time_t now();

    /// Replaces the source of now(); an empty function restores the system clock.
    static void setSource(std::function<std::time_t()> source);
};

} // namespace engine
