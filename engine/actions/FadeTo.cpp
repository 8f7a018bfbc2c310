/*
 * Fades a node from the opacity read at the start to a fixed end value.
 */
#include "engine/actions/FadeTo.h"

#include "engine/node/Node.h"

#include <cmath>

namespace engine {

RefPtr<FadeTo> FadeTo::create(float seconds, uint8_t opacity) {
    return RefPtr<FadeTo>::adopt(new FadeTo(ticksForSeconds(seconds), opacity));
}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->opacity();
}

void FadeTo::update(double t) {
    if (t >= 1) {
        target_->setOpacity(to_);
        return;
    }
    // Worked out in double, so the difference may be negative: 255 to 0 at t 0.25 is 191.25, set
    // as 191.
    double value = from_ + (static_cast<double>(to_) - from_) * t;
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

} // namespace engine
