/*
 * Draws a sprite where its physics body is, converting metres to design units each time the
 * transform is asked for. Until a body is set, the setters do nothing and the sprite's own
 * transform applies. The checks catch only a null pointer, so the body must be unset here before
 * its world destroys it.
 */
#include "View/Play/PhysicsSprite.h"

engine::RefPtr<PhysicsSprite> PhysicsSprite::createWithTexture(engine::Texture* texture,
                                                               engine::Rect rect) {
    return engine::RefPtr<PhysicsSprite>::adopt(new PhysicsSprite(texture, rect));
}

PhysicsSprite::PhysicsSprite(engine::Texture* texture, engine::Rect rect)
    : Sprite(texture, rect, true) {
    placedByOverride();
}

void PhysicsSprite::setAwake(bool awake) {
    if (body_) body_->SetAwake(awake);
}

void PhysicsSprite::setLinearVelocity(b2Vec2 v) {
    if (body_) body_->SetLinearVelocity(v);
}

b2Vec2 PhysicsSprite::getPosition() const {
    return body_ ? body_->GetPosition() : b2Vec2(0, 0);
}

engine::Affine PhysicsSprite::nodeToParentTransform() const {
    if (!body_) return Sprite::nodeToParentTransform();
    b2Vec2 pos = body_->GetPosition();
    float x = pos.x * PTM_RATIO;
    float y = pos.y * PTM_RATIO;
    engine::Vec2 anchor = anchorPointInPoints();
    if (isIgnoreAnchorPointForPosition()) {
        x += anchor.x;
        y += anchor.y;
    }
    // The body keeps its turn as a cosine and a sine already.
    const b2Rot& turn = body_->GetTransform().q;
    float c = turn.c, s = turn.s;
    // With anchor (35, 35), an unturned body at (2, 1) metres gives x = 114 - 35 = 79 and y = 57 -
    // 35 = 22.
    if (anchor.x != 0 || anchor.y != 0) {
        // Keeps the anchor point on the body's position.
        x += -c * anchor.x + s * anchor.y;
        y += -s * anchor.x - c * anchor.y;
    }
    return {c, s, -s, c, x, y};
}
