#pragma once

#include "Model/PlayRules.h"
#include "engine/node/Sprite.h"

#include <box2d/box2d.h>

/// A sprite placed and turned by a Box2D body instead of its own position:
/// while the body flies, the sprite follows it every frame. The body belongs
/// to the play screen's world; the sprite never owns or destroys it.
class PhysicsSprite : public engine::Sprite {
public:
    /// A sprite showing `rect` of `texture`.
    static engine::RefPtr<PhysicsSprite> createWithTexture(engine::Texture* texture,
                                                           engine::Rect rect);
    const char* typeName() const override { return "PhysicsSprite"; }

    void setPhysicsBody(b2Body* body) { body_ = body; }
    b2Body* getBody() const { return body_; }
    void setAwake(bool awake);
    /// Metres per second.
    void setLinearVelocity(b2Vec2 v);
    /// The body's position in metres (not design units).
    b2Vec2 getPosition() const;
    /// Does nothing: the body decides where the sprite is.
    void setBodyPostion(float, float) {}
    /// Always true: the sprite's place is recomputed every frame.
    bool isDirty() const { return true; }

    /// Rotation by the body's angle and translation to its position; the
    /// sprite's own position, scale and rotation play no part.
    engine::Affine nodeToParentTransform() const override;

protected:
    PhysicsSprite(engine::Texture* texture, engine::Rect rect);

private:
    b2Body* body_ = nullptr;
};
