#pragma once

#include "engine/base/Ticks.h"

#include <cstdint>

namespace kuri {

/// Paces fixed frame steps against a millisecond wall clock: frames fall
/// due every `interval` ticks, and after a stall only a few are run to
/// catch up, the rest of the backlog being dropped, so a slow moment never
/// turns into a burst of fast-forward.
class FramePacer {
public:
    /// Frames every `interval` ticks, at most `maxCatchUp` of them at once.
    explicit FramePacer(engine::Ticks interval, int maxCatchUp = 4);

    /// Starts the clock at `nowMs`; the first frame is due at once.
    void start(uint64_t nowMs);
    /// Changes the step for the frames still to come (a non-positive one
    /// counts as one tick).
    void setInterval(engine::Ticks interval);
    /// How many frames to run at `nowMs` (0 to maxCatchUp); they count as run.
    int take(uint64_t nowMs);
    /// Milliseconds until the next frame is due, 0 when one is due now.
    uint32_t delayMs(uint64_t nowMs) const;

private:
    engine::Ticks interval_;
    int maxCatchUp_;
    engine::Ticks next_ = 0; // when the next frame is due
};

} // namespace kuri
