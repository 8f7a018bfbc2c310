#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// Moves its node by `delta` (parent space), uneased, from wherever it is
/// when the action starts.
class MoveBy : public IntervalAction {
public:
    static RefPtr<MoveBy> create(float seconds, Vec2 delta);
    void startWithTarget(Node* target) override;

protected:
    MoveBy(Ticks duration, Vec2 delta) : IntervalAction(duration), delta_(delta) {}
    void update(double t) override;

private:
    Vec2 from_;
    Vec2 delta_;
};

} // namespace engine
