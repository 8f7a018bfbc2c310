#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Ticks.h"

#include <cstdint>

namespace engine {

class Node;

/// A timed change of a node. The action manager steps it by whole ticks;
/// composite actions step their parts and hand left-over time on, so a step
/// begins exactly when the previous one ends.
class Action : public Ref {
public:
    /// Binds the action to `target` and rewinds it to its start.
    virtual void startWithTarget(Node* target);
    /// Advances by `dt` ticks. Returns the ticks left over once the action
    /// has finished in this step (0 or more), or -1 while it still runs.
    virtual Ticks step(Ticks dt) = 0;
    /// Called when the action is removed from its target before finishing,
    /// or by its owner; after stop() the action does nothing more.
    virtual void stop();

    bool isDone() const { return (state_ & kDone) != 0; }
    bool isStopped() const { return (state_ & kStopped) != 0; }
    /// Done or stopped: a step does nothing more (one test where a step
    /// would make two).
    bool isOver() const { return state_ != 0; }
    Node* target() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

protected:
    Action() = default;
    void markDone() { state_ |= kDone; }

    Node* target_ = nullptr;

private:
    static constexpr uint8_t kDone = 1;
    static constexpr uint8_t kStopped = 2;
    int tag_ = -1;
    uint8_t state_ = 0;
};

class IntervalAction;

/// An action with a fixed duration in ticks.
class FiniteTimeAction : public Action {
public:
    Ticks duration() const { return duration_; }

    /// Whole ticks for a duration in seconds; negative and NaN durations
    /// become 0, endless ones a century.
    static Ticks ticksForSeconds(float seconds);

    /// step() as a part of a composite action runs it: an interval action's
    /// step is final, so it is reached without a virtual call.
    inline Ticks stepPart(Ticks dt);

protected:
    explicit FiniteTimeAction(Ticks duration) : duration_(duration < 0 ? 0 : duration) {}
    Ticks duration_;

private:
    friend class IntervalAction;
    bool isInterval_ = false;
};

/// An action that interpolates over its duration: update(t) receives the
/// progress 0..1, and 1 exactly once at the end.
class IntervalAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    Ticks step(Ticks dt) final;
    Ticks elapsed() const { return elapsed_; }

protected:
    explicit IntervalAction(Ticks duration) : FiniteTimeAction(duration) { isInterval_ = true; }
    virtual void update(double t) = 0;

private:
    friend class FiniteTimeAction;
    /// step(), for composites to call without a virtual call.
    Ticks advance(Ticks dt) {
        if (isOver()) return dt;
        elapsed_ += dt;
        if (elapsed_ >= duration_) {
            Ticks left = elapsed_ - duration_;
            elapsed_ = duration_;
            markDone();
            update(1.0);
            return left;
        }
        update(static_cast<double>(elapsed_) / static_cast<double>(duration_));
        return -1;
    }

    Ticks elapsed_ = 0;
};

Ticks FiniteTimeAction::stepPart(Ticks dt) {
    if (isInterval_) return static_cast<IntervalAction*>(this)->advance(dt);
    return step(dt);
}

} // namespace engine
