#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// Moves its node in a straight line, uneased, from wherever it is when the
/// action starts to `to` (parent space).
class MoveTo : public IntervalAction {
public:
    static RefPtr<MoveTo> create(float seconds, Vec2 to);
    void startWithTarget(Node* target) override;

protected:
    MoveTo(Ticks duration, Vec2 to) : IntervalAction(duration), to_(to) {}
    void update(double t) override;

private:
    Vec2 from_;
    Vec2 to_;
};

} // namespace engine
