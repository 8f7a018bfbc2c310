#pragma once

#include "engine/actions/Action.h"

#include <cstdint>

namespace engine {

/// Changes its node's opacity linearly from its value when the action starts
/// to `opacity` (0-255), rounding to the nearest step on the way.
class FadeTo : public IntervalAction {
public:
    static RefPtr<FadeTo> create(float seconds, uint8_t opacity);
    void startWithTarget(Node* target) override;

protected:
    FadeTo(Ticks duration, uint8_t opacity) : IntervalAction(duration), to_(opacity) {}
    void update(double t) override;

private:
    uint8_t from_ = 255;
    uint8_t to_;
};

} // namespace engine
