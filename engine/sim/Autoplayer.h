#pragma once

#include "engine/sim/AutoplayInput.h"

namespace engine::headless {

/// A built-in player for `autoplay on`, installed by the application layer.
class Autoplayer {
public:
    virtual ~Autoplayer() = default;
    /// Called before every frame while autoplay is on. It plays by queueing
    /// at most one touch for that frame through input.touchDown, touchMove
    /// or touchUp, so that --record captures its input like a script's. It
    /// must not write to the trace: a replay of the record runs without it.
    virtual void frame(AutoplayInput& input) = 0;
};

} // namespace engine::headless
