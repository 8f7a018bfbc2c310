#pragma once

#include "engine/base/Ticks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

/// Per-frame and interval callbacks keyed by (node, name). A callback runs
/// only while its node is on stage; time is counted in ticks, so an interval
/// of 0.2 s at 60 frames per second fires every 12 frames exactly.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    /// Schedules (or replaces) `name` on `target`. Interval 0 means every
    /// frame. `once` unschedules after the first call. Counting starts in the
    /// current frame: the first call comes `interval` later (or on the next
    /// frame for interval 0).
    void schedule(Node* target, std::string_view name, Callback callback, Ticks interval,
                  bool once);
    void unschedule(const Node* target, std::string_view name);
    void unscheduleAll(const Node* target);
    bool isScheduled(const Node* target, std::string_view name) const;
    size_t size() const;

    /// Marks the start of frame `frame`; timers scheduled from now on count
    /// from this frame.
    void beginFrame(int64_t frame) { frame_ = frame; }
    /// Advances every timer by `dt`. Timers scheduled during this frame
    /// (before or during the call) wait for the next frame.
    void update(Ticks dt);

    /// Updates of `dt` after this frame's that would call nothing, for a
    /// loop that sleeps through them: 0 with a per-frame callback, kNoCall
    /// when no timer whose node is on stage is left (a timer of a node off
    /// stage waits for something else to bring it back).
    int64_t idleUpdates(Ticks dt) const;
    static constexpr int64_t kNoCall = INT64_MAX / 4;
    /// Moves every interval timer on by `updates` updates of `dt` that call
    /// nothing (at most idleUpdates(dt), which it clamps to): the timers
    /// then fire in the same frames as if those updates had run.
    void skipIdleUpdates(int64_t updates, Ticks dt);

    /// Forgets every timer (tests).
    void reset();

private:
    struct Timer {
        Node* target;
        std::string name;
        Callback callback;
        Ticks interval;
        // What each call of an interval timer is handed.
        float intervalSeconds;
        Ticks elapsed = 0;
        int64_t addedFrame;
        bool once;
        bool removed = false;
    };
    Timer* find(const Node* target, std::string_view name) const;
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    int64_t frame_ = 0;
    bool updating_ = false;
    bool needsCompact_ = false;
};

} // namespace engine
