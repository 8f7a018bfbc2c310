/*
 * Plays one action a fixed number of times by restarting the same object and feeding each round's
 * left-over ticks into the next.
 */
#include "engine/actions/Repeat.h"

namespace engine {

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> body, int times) {
    if (!body || times < 1) {
        body = nullptr;
        times = 0;
    }
    const Ticks duration = body ? body->duration() * times : 0;
    return RefPtr<Repeat>::adopt(new Repeat(std::move(body), times, duration));
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = 0;
    if (body_) body_->startWithTarget(target);
}

Ticks Repeat::step(Ticks dt) {
    if (isOver()) return dt;
    while (done_ < times_) {
        // With a 10-tick body run three times, step(25) leaves 15, then 5, and the third round
        // takes those 5 and returns -1.
        Ticks left = body_->stepPart(dt);
        // A call in the body may have stopped this action or removed the target.
        if (isStopped()) return -1;
        if (left < 0) return -1;
        dt = left;
        if (++done_ < times_) body_->startWithTarget(target_);
    }
    markDone();
    return dt;
}

void Repeat::stop() {
    Action::stop();
    // After the last round the body has already finished, so there is nothing to stop.
    if (body_ && done_ < times_) body_->stop();
}

} // namespace engine
