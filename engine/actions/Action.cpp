/*
 * Holds the start, stop and seconds-to-ticks parts that actions share; starting clears both the
 * done and stopped flags, so an action can run again.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    state_ = 0;
}

void Action::stop() {
    // Or-ed in, so an action already done stays done.
    state_ |= kStopped;
}

Ticks FiniteTimeAction::ticksForSeconds(float seconds) {
    return seconds > 0 ? secondsToTicks(seconds) : 0; // NaN is not > 0
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

Ticks IntervalAction::step(Ticks dt) {
    return advance(dt);
}

} // namespace engine
