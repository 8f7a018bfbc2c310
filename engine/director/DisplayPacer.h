#pragma once

#include <cstdint>

namespace engine {

/// How many fixed frame steps each refresh of a display runs, for a loop
/// that the display calls (the browser's animation frames).
///
/// A display that refreshes at the steps' own rate (its refreshes, smoothed,
/// within kLockTolerance of the step interval) gets exactly one step a
/// refresh whenever a refresh comes 0.5 to 1.5 intervals after the last:
/// the steps' time base follows the display, so the two clocks' drift never
/// puts two steps into one refresh and none into the next. A refresh after
/// a missed one, or any refresh of a display at another rate, runs the
/// steps the clock says are due (a step falls due kEarlyFraction of an
/// interval early), at most kMaxCatchUp at once; further behind, the
/// missed time is dropped.
class DisplayPacer {
public:
    static constexpr int kMaxCatchUp = 4;
    static constexpr double kEarlyFraction = 0.25;
    static constexpr double kLockTolerance = 0.02;

    explicit DisplayPacer(double intervalMs) : intervalMs_(intervalMs) {}

    /// The step interval (ms); the next refresh starts afresh.
    void setInterval(double intervalMs);
    double interval() const { return intervalMs_; }

    /// The steps to run in the refresh that began at `refreshMs` (call
    /// restart() first).
    int stepsFor(double refreshMs);
    /// When the last step run fell due: its lateness is counted from here.
    double lastDue() const { return lastDue_; }
    /// Steps that have fallen due by `nowMs` and are not run yet (what a
    /// loop that slept until then let pass).
    int64_t dueBy(double nowMs) const;
    /// The time the step `steps` steps after the next one falls due.
    double dueOf(int64_t steps) const {
        return nextDue_ + static_cast<double>(steps) * intervalMs_;
    }
    /// At the start and after a pause (the loop slept, the page was hidden),
    /// at `nowMs`: the next refresh runs one step and the time base starts
    /// from it, whatever time passed. That step falls due no earlier than
    /// `nowMs`: a refresh can begin before it is asked for (its callback
    /// waits for the page's long task), and no step was due then.
    void restart(double nowMs) {
        started_ = false;
        notBefore_ = nowMs;
    }
    /// Whether refreshes come at the steps' rate (one step each).
    bool locked() const;

private:
    double intervalMs_;
    bool started_ = false;
    double notBefore_ = 0;
    double lastRefresh_ = 0;
    double nextDue_ = 0;
    double lastDue_ = 0;
    // The display's refresh interval, smoothed over refreshes that missed
    // none. It starts at the step interval (the common
    // display) so that a page's first refreshes, often uneven while it
    // starts, already get one step each; refreshes at another rate move it
    // out of the lock within a few.
    double refreshMs_ = intervalMs_;
    // Whether the last refresh came about one step after the one before.
    bool lastAboutOne_ = true;
};

} // namespace engine
