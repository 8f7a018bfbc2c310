/*
 * Moves a node between the position captured at the start and a fixed end point.
 */
#include "engine/actions/MoveTo.h"

#include "engine/node/Node.h"

namespace engine {

RefPtr<MoveTo> MoveTo::create(float seconds, Vec2 to) {
    return RefPtr<MoveTo>::adopt(new MoveTo(ticksForSeconds(seconds), to));
}

void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Read here, not in create(), so within a sequence it sees where the step before left the
    // node.
    from_ = target->position();
}

void MoveTo::update(double t) {
    if (t >= 1) {
        target_->setPosition(to_); // exact end value, no rounding drift
        return;
    }
    auto f = static_cast<float>(t);
    target_->setPosition(from_ + (to_ - from_) * f);
}

} // namespace engine
