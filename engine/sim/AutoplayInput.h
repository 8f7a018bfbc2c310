#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>

namespace engine::headless {

/// What an autoplay player may do: read the frame count and queue touches
/// of one finger, at most one a frame. The simulator provides it (and
/// records the touches); the desktop window provides it to let a person
/// watch the player.
class AutoplayInput {
public:
    virtual ~AutoplayInput() = default;
    /// Frames since launch.
    virtual int64_t frame() const = 0;
    /// Queue a touch (design point, origin bottom-left) for the coming
    /// frame; false, and nothing is queued, when one is already waiting.
    virtual bool touchDown(Vec2 point) = 0;
    virtual bool touchMove(Vec2 point) = 0;
    virtual bool touchUp(Vec2 point) = 0;
};

} // namespace engine::headless
