/*
 * Runs timed callbacks for nodes from one list that update() walks front to back. Removing or
 * replacing a timer only flags it, and compact() erases flagged entries outside that walk, so a
 * callback can change the schedule without shifting the entries being walked. beginFrame() has to
 * raise the frame number between updates, because a timer is called only if it was added in an
 * earlier frame. idleUpdates() and skipIdleUpdates() work on the same elapsed ticks as update().
 */
#include "engine/scheduler/Scheduler.h"

#include "engine/node/Node.h"

#include <algorithm>

namespace engine {

Scheduler::Timer* Scheduler::find(const Node* target, std::string_view name) const {
    for (const auto& t : timers_)
        if (!t->removed && t->target == target && t->name == name) return t.get();
    return nullptr;
}

void Scheduler::schedule(Node* target, std::string_view name, Callback callback, Ticks interval,
                         bool once) {
    if (!target || !callback) return;
    if (interval < 0) interval = 0;
    if (Timer* existing = find(target, name)) {
        existing->removed = true;
        needsCompact_ = true;
    }
    timers_.push_back(std::make_unique<Timer>(
        Timer{target, std::string(name), std::move(callback), interval,
              static_cast<float>(ticksToSeconds(interval)), 0, frame_, once}));
    if (!updating_) compact();
}

void Scheduler::unschedule(const Node* target, std::string_view name) {
    if (Timer* t = find(target, name)) {
        t->removed = true;
        needsCompact_ = true;
        if (!updating_) compact();
    }
}

void Scheduler::unscheduleAll(const Node* target) {
    for (auto& t : timers_)
        if (t->target == target && !t->removed) {
            t->removed = true;
            needsCompact_ = true;
        }
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const Node* target, std::string_view name) const {
    return find(target, name) != nullptr;
}

size_t Scheduler::size() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->removed; }));
}

void Scheduler::update(Ticks dt) {
    const int64_t frame = frame_;
    const auto frameSeconds = static_cast<float>(ticksToSeconds(dt));
    updating_ = true;
    // Timers appended during the loop are not reached this frame (their
    // addedFrame is this frame anyway); index-based because the vector grows.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        // The timer lives on the heap, so this pointer stays valid when a callback schedules
        // another and the vector reallocates.
        Timer* t = timers_[i].get();
        if (t->removed || t->addedFrame >= frame || !t->target->isRunning()) continue;
        if (t->interval == 0) {
            // Flagged before the call, so isScheduled() already answers false inside a one-shot
            // callback.
            if (t->once) t->removed = needsCompact_ = true;
            t->callback(frameSeconds);
            continue;
        }
        // Reached only while the node is running, so time off stage is not caught up later.
        t->elapsed += dt;
        // Fire once per whole interval that has passed; keep the remainder
        // so the timer never drifts.
        while (!t->removed && t->elapsed >= t->interval) {
            // With interval 12 and elapsed 30 this calls twice and keeps 6; a callback that
            // unschedules its own timer ends the loop early.
            t->elapsed -= t->interval;
            if (t->once) t->removed = needsCompact_ = true;
            t->callback(t->intervalSeconds);
        }
    }
    updating_ = false;
    compact();
}

int64_t Scheduler::idleUpdates(Ticks dt) const {
    if (dt <= 0) return 0;
    int64_t idle = kNoCall;
    for (const auto& t : timers_) {
        if (t->removed || !t->target->isRunning()) continue;
        if (t->interval == 0) return 0;
        // Called in the first update that takes `elapsed` to its interval.
        const Ticks left = std::max<Ticks>(t->interval - t->elapsed, 1);
        // Rounds up to the update that fires, then leaves it out: 10 ticks left at dt 4 fire in
        // the third update, so 2 are idle.
        idle = std::min(idle, (left + dt - 1) / dt - 1);
    }
    return idle;
}

void Scheduler::skipIdleUpdates(int64_t updates, Ticks dt) {
    // Within this bound elapsed stays below the interval. At kNoCall no timer is running, so the
    // loop multiplies nothing.
    updates = std::min(updates, idleUpdates(dt));
    if (updates <= 0) return;
    for (auto& t : timers_)
        if (!t->removed && t->target->isRunning()) t->elapsed += updates * dt;
}

void Scheduler::compact() {
    if (!needsCompact_) return;
    std::erase_if(timers_, [](const auto& t) { return t->removed; });
    needsCompact_ = false;
}

void Scheduler::reset() {
    timers_.clear();
    needsCompact_ = false;
}

} // namespace engine
