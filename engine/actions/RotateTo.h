#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Turns its node linearly from its rotation when the action starts to
/// `degrees` (positive is clockwise on screen). It does not take the short
/// way round: from 10 to -10 it swings 20 degrees, from 0 to 720 two turns.
class RotateTo : public IntervalAction {
public:
    static RefPtr<RotateTo> create(float seconds, float degrees);
    void startWithTarget(Node* target) override;

protected:
    RotateTo(Ticks duration, float degrees) : IntervalAction(duration), to_(degrees) {}
    void update(double t) override;

private:
    float from_ = 0;
    float to_;
};

} // namespace engine
