#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Does nothing for a while: the wait step of a sequence.
class DelayTime : public IntervalAction {
public:
    static RefPtr<DelayTime> create(float seconds);

protected:
    explicit DelayTime(Ticks duration) : IntervalAction(duration) {}
    void update(double) override {}
};

} // namespace engine
