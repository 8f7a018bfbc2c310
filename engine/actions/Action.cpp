#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
    stopped_ = false;
}

void Action::stop() { stopped_ = true; }

Ticks FiniteTimeAction::ticksForSeconds(float seconds) {
    constexpr double kYear = 365.0 * 24 * 3600;
    if (!(seconds > 0)) return 0; // also NaN
    return secondsToTicks(seconds < kYear ? static_cast<double>(seconds) : kYear);
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

Ticks IntervalAction::step(Ticks dt) {
    if (isDone() || isStopped()) return dt;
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

} // namespace engine
