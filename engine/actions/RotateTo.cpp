/*
 * Turns a node from the rotation captured at the start to a fixed angle.
 */
#include "engine/actions/RotateTo.h"

#include "engine/node/Node.h"

namespace engine {

RefPtr<RotateTo> RotateTo::create(float seconds, float degrees) {
    return RefPtr<RotateTo>::adopt(new RotateTo(ticksForSeconds(seconds), degrees));
}

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->rotation();
}

void RotateTo::update(double t) {
    if (t >= 1) {
        target_->setRotation(to_);
        return;
    }
    // The plain difference is scaled: from 10 to -10, halfway gives 10 + (-20) * 0.5 = 0.
    target_->setRotation(from_ + (to_ - from_) * static_cast<float>(t));
}

} // namespace engine
