/*
 * Offsets a node from the position captured at the start.
 */
#include "engine/actions/MoveBy.h"

#include "engine/node/Node.h"

namespace engine {

RefPtr<MoveBy> MoveBy::create(float seconds, Vec2 delta) {
    return RefPtr<MoveBy>::adopt(new MoveBy(ticksForSeconds(seconds), delta));
}

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->position();
}

void MoveBy::update(double t) {
    auto f = t >= 1 ? 1.0f : static_cast<float>(t);
    // Computed from the start position, not added step by step, so rounding errors do not pile up.
    target_->setPosition(from_ + delta_ * f);
}

} // namespace engine
