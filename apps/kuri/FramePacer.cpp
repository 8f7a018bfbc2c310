/*
 * Keeps the due time of the next frame in ticks: start() sets it, take() claims the frames due and
 * moves it on, and delayMs() tells how long to wait for it.
 */
#include "apps/kuri/FramePacer.h"

#include <algorithm>

namespace kuri {
namespace {

constexpr engine::Ticks kTicksPerMs = engine::kTicksPerSecond / 1000;
static_assert(kTicksPerMs * 1000 == engine::kTicksPerSecond);

engine::Ticks toTicks(uint64_t ms) {
    return static_cast<engine::Ticks>(ms) * kTicksPerMs;
}

} // namespace

FramePacer::FramePacer(engine::Ticks interval, int maxCatchUp)
    : interval_(std::max<engine::Ticks>(interval, 1)), maxCatchUp_(std::max(maxCatchUp, 1)) {}

void FramePacer::start(uint64_t nowMs) {
    next_ = toTicks(nowMs);
}

void FramePacer::setInterval(engine::Ticks interval) {
    interval_ = std::max<engine::Ticks>(interval, 1);
}

int FramePacer::take(uint64_t nowMs) {
    const engine::Ticks now = toTicks(nowMs);
    if (now < next_) return 0;
    // With an interval of 10 and now 25 past next_, 25 / 10 + 1 = 3 frames are due and next_ moves
    // by 30, keeping the schedule free of drift.
    const engine::Ticks due = (now - next_) / interval_ + 1;
    if (due > maxCatchUp_) {
        // Too far behind: run a few and start counting afresh from now.
        next_ = now + interval_;
        return maxCatchUp_;
    }
    next_ += due * interval_;
    return static_cast<int>(due);
}

uint32_t FramePacer::delayMs(uint64_t nowMs) const {
    const engine::Ticks now = toTicks(nowMs);
    if (now >= next_) return 0;
    // Rounded up, so waiting this long does not end before the frame is due.
    return static_cast<uint32_t>((next_ - now + kTicksPerMs - 1) / kTicksPerMs);
}

} // namespace kuri
