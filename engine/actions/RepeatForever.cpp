#include "engine/actions/RepeatForever.h"

namespace engine {

RefPtr<RepeatForever> RepeatForever::create(RefPtr<FiniteTimeAction> body) {
    return RefPtr<RepeatForever>::adopt(new RepeatForever(std::move(body)));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (body_) body_->startWithTarget(target);
}

Ticks RepeatForever::step(Ticks dt) {
    if (isStopped()) return dt;
    if (!body_) {
        markDone();
        return dt;
    }
    for (;;) {
        Ticks left = body_->step(dt);
        // A call in the body may have stopped this action or removed the target.
        if (left < 0 || isStopped()) return -1;
        body_->startWithTarget(target_);
        // Without this a body that takes no time would loop within one step.
        if (body_->duration() == 0) return -1;
        dt = left;
    }
}

void RepeatForever::stop() {
    Action::stop();
    if (body_) body_->stop();
}

} // namespace engine
