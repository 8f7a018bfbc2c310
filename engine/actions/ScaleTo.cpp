/*
 * Scales a node on both axes from the values captured at the start to fixed end values.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/node/Node.h"

namespace engine {

RefPtr<ScaleTo> ScaleTo::create(float seconds, float scale) {
    return create(seconds, scale, scale);
}

RefPtr<ScaleTo> ScaleTo::create(float seconds, float scaleX, float scaleY) {
    return RefPtr<ScaleTo>::adopt(new ScaleTo(ticksForSeconds(seconds), scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
}

void ScaleTo::update(double t) {
    if (t >= 1) {
        // Set outright, as the interpolated sum could miss the end value through float rounding.
        target_->setScaleX(toX_);
        target_->setScaleY(toY_);
        return;
    }
    auto f = static_cast<float>(t);
    // Each axis runs between its own ends: 1 to 3 at t 0.25 gives 1.5.
    target_->setScaleX(fromX_ + (toX_ - fromX_) * f);
    target_->setScaleY(fromY_ + (toY_ - fromY_) * f);
}

} // namespace engine
