#include "engine/director/DisplayPacer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// How much of each new refresh interval goes into the smoothed one.
constexpr double kSmoothing = 1.0 / 32;

} // namespace

void DisplayPacer::setInterval(double intervalMs) {
    if (intervalMs == intervalMs_) return;
    intervalMs_ = intervalMs;
    refreshMs_ = intervalMs;
    started_ = false;
}

bool DisplayPacer::locked() const {
    return lastAboutOne_ && std::abs(refreshMs_ - intervalMs_) <= kLockTolerance * intervalMs_;
}

int64_t DisplayPacer::dueBy(double nowMs) const {
    if (!started_ || nowMs < nextDue_) return 0;
    return static_cast<int64_t>(std::floor((nowMs - nextDue_) / intervalMs_)) + 1;
}

int DisplayPacer::stepsFor(double refreshMs) {
    if (!started_) {
        started_ = true;
        lastRefresh_ = lastDue_ = std::max(refreshMs, notBefore_);
        nextDue_ = lastDue_ + intervalMs_;
        return 1;
    }
    const double gap = refreshMs - lastRefresh_;
    lastRefresh_ = refreshMs;
    const bool aboutOne = gap >= 0.5 * intervalMs_ && gap <= 1.5 * intervalMs_;
    lastAboutOne_ = aboutOne;
    // Every refresh that did not miss one tells the display's rate; a
    // longer gap is the page's stall, not the display.
    if (gap > 0 && gap <= 1.5 * intervalMs_) refreshMs_ += (gap - refreshMs_) * kSmoothing;
    if (aboutOne && locked()) {
        lastDue_ = refreshMs;
        nextDue_ = refreshMs + intervalMs_;
        return 1;
    }
    int64_t due = dueBy(refreshMs + kEarlyFraction * intervalMs_);
    if (due > kMaxCatchUp) {
        nextDue_ += static_cast<double>(due - kMaxCatchUp) * intervalMs_;
        due = kMaxCatchUp;
    }
    if (due == 0) return 0;
    lastDue_ = dueOf(due - 1);
    nextDue_ = dueOf(due);
    return static_cast<int>(due);
}

} // namespace engine
