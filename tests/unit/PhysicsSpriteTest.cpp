/*
 * Checks the transform that a sprite takes from its Box2D body, in design units with y up. Each
 * test makes a fresh world, puts a body at (1, 2) metres, attaches a 70 x 70 sprite and maps
 * points of the picture through nodeToParentTransform. The world is declared before the sprite, so
 * the sprite, which refers to the body, is destroyed first.
 */
#include "View/Play/PhysicsSprite.h"

#include "engine/director/Director.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

struct World {
    b2World world{b2Vec2(0, -23)};
    b2Body* bodyAt(float x, float y, float angle) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, y);
        def.angle = angle;
        return world.CreateBody(&def);
    }
};

void expectNear(engine::Vec2 a, engine::Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

engine::RefPtr<PhysicsSprite> chestnutSprite() {
    engine::Director::instance().setContentScaleFactor(2);
    auto texture = engine::Texture::createSolid(140, 140, {120, 60, 20, 255});
    return PhysicsSprite::createWithTexture(texture.get(), {0, 0, 70, 70});
}

} // namespace

TEST(PhysicsSprite, FollowsItsBodyInDesignUnits) {
    World w;
    auto sprite = chestnutSprite();
    sprite->setPhysicsBody(w.bodyAt(1, 2, 0));
    engine::Affine t = sprite->nodeToParentTransform();
    // A metre is 57 design units, so the body at (1, 2) puts the picture's centre (35, 35) on (57,
    // 114). The corner (0, 0) lies 35 to the left and below: (22, 79).
    expectNear(t.apply({35, 35}), {57, 114});
    expectNear(t.apply({0, 0}), {22, 79});
    expectNear(t.apply({70, 70}), {92, 149});
    EXPECT_EQ(sprite->getPosition(), b2Vec2(1, 2));
}

TEST(PhysicsSprite, BodyAngleTurnsThePictureCounterClockwise) {
    World w;
    auto sprite = chestnutSprite();
    sprite->setPhysicsBody(w.bodyAt(1, 2, static_cast<float>(std::numbers::pi / 2)));
    engine::Affine t = sprite->nodeToParentTransform();
    // The picture's right-hand edge now points up on screen.
    expectNear(t.apply({70, 35}), {57, 114 + 35});
    expectNear(t.apply({35, 35}), {57, 114});
}

TEST(PhysicsSprite, OwnScaleAndPositionHaveNoEffect) {
    World w;
    auto sprite = chestnutSprite();
    sprite->setPhysicsBody(w.bodyAt(1, 2, 0));
    sprite->setScale(3);
    sprite->setPosition(500, 500);
    sprite->setRotation(45);
    expectNear(sprite->nodeToParentTransform().apply({35, 35}), {57, 114});
    expectNear(sprite->nodeToParentTransform().apply({0, 0}), {22, 79});
}
