#pragma once

#include "engine/node/Sprite.h"

/// An 8 x 8 sprite placed by something outside the node (as a sprite
/// following a body): at (*x, 10), with no setter telling drawing that it
/// moved.
class FollowingSprite : public engine::Sprite {
public:
    static engine::RefPtr<FollowingSprite> create(engine::Texture* texture, const float* x) {
        return engine::RefPtr<FollowingSprite>::adopt(new FollowingSprite(texture, x));
    }
    engine::Affine nodeToParentTransform() const override { return {1, 0, 0, 1, *x_, 10}; }

private:
    FollowingSprite(engine::Texture* texture, const float* x)
        : Sprite(texture, {0, 0, 8, 8}, true), x_(x) {
        placedByOverride();
    }
    const float* x_;
};
