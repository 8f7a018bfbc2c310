#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

/// Time is kept in integer ticks so that timers and chains of actions keep
/// exact frame time: 60000 ticks a second makes 1/60 s exactly 1000 ticks and
/// 0.2 s exactly 12000.
using Ticks = int64_t;
inline constexpr Ticks kTicksPerSecond = 60000;

/// Rounds to the nearest tick. Not-a-number gives 0; beyond a century
/// (infinity included) is clamped to a century, so the cast cannot overflow.
inline constexpr Ticks secondsToTicks(double seconds) {
    constexpr double kCentury = 100.0 * 365 * 24 * 3600;
    if (seconds != seconds) return 0;
    if (seconds > kCentury) seconds = kCentury;
    if (seconds < -kCentury) seconds = -kCentury;
    return static_cast<Ticks>(seconds * kTicksPerSecond + (seconds >= 0 ? 0.5 : -0.5));
}
inline constexpr double ticksToSeconds(Ticks ticks) {
    return static_cast<double>(ticks) / kTicksPerSecond;
}

} // namespace engine
