#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Scales its node linearly from its scale when the action starts to the
/// given scale, about the node's anchor point.
class ScaleTo : public IntervalAction {
public:
    /// The same end scale on both axes.
    static RefPtr<ScaleTo> create(float seconds, float scale);
    static RefPtr<ScaleTo> create(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

protected:
    ScaleTo(Ticks duration, float sx, float sy) : IntervalAction(duration), toX_(sx), toY_(sy) {}
    void update(double t) override;

private:
    float fromX_ = 1, fromY_ = 1;
    float toX_, toY_;
};

} // namespace engine
