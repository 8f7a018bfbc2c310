/*
 * Steps a small Box2D world and turns it into textured quads, one batch a frame. The constructor
 * builds the static walls and a table of resting places; addFlyingBody() then adds moving boxes.
 * Each frame() call lifts low bodies, steps the physics and rewrites the quads, the first
 * following bodies and the others the table.
 */
#include "bare/BarePlayWorld.h"

#include <cmath>

namespace kuri::bench {

namespace {
// The play screen's world and basket, in metres.
constexpr float kGravity = -23;
constexpr float kPixelsPerMetre = 57;
constexpr float kWallHalfWidth = 0.01f, kWallHalfHeight = 0.9f, kWallCentreY = 0.95f;
constexpr float kWallX[2] = {1.63f, 4.05f};
// The opposite signs lean the walls apart at the top, each by about 0.9 * 0.041 = 0.037 m from its
// centre.
constexpr float kWallAngle[2] = {0.041380282f, -0.041380282f};
constexpr float kQuadHalf = 35;
} // namespace

// A request for 100 quads becomes 64, which keeps frame() within its fixed arrays.
BarePlayWorld::BarePlayWorld(int quads)
    : world_(std::make_unique<b2World>(b2Vec2(0, kGravity))),
      quadCount_(quads < kMaxQuads ? quads : kMaxQuads) {
    // Bodies at rest would otherwise sleep and make later steps cheaper.
    world_->SetAllowSleeping(false);
    world_->SetContinuousPhysics(true);
    b2BodyDef def;
    b2Body* walls = world_->CreateBody(&def);
    for (int i = 0; i < 2; ++i) {
        b2PolygonShape box;
        box.SetAsBox(kWallHalfWidth, kWallHalfHeight, b2Vec2(kWallX[i], kWallCentreY),
                     kWallAngle[i]);
        walls->CreateFixture(&box, 0);
    }
    // The quads that do not follow a body stand where a screen's pictures
    // would, each turned a little.
    for (int i = 0; i < kMaxQuads; ++i)
        fixed_[static_cast<size_t>(i)] = {static_cast<float>(20 + (i * 37) % 280),
                                          static_cast<float>(40 + (i * 53) % 400),
                                          0.01f * static_cast<float>(i)};
}

void BarePlayWorld::addFlyingBody(float x, float y, float angle, float vx, float vy, float spin) {
    // A ninth body is dropped silently.
    if (bodyCount_ == kMaxBodies) return;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, y);
    def.angle = angle;
    b2Body* body = world_->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    fixture.friction = 0.1f;
    fixture.restitution = 0.5f;
    body->CreateFixture(&fixture);
    body->SetLinearVelocity(b2Vec2(vx, vy));
    body->SetAngularVelocity(spin);
    bodies_[static_cast<size_t>(bodyCount_++)] = body;
}

void BarePlayWorld::frame() {
    for (int i = 0; i < bodyCount_; ++i) {
        b2Body* body = bodies_[static_cast<size_t>(i)];
        // Done before the step, since Box2D forbids moving bodies during one. Height and angle are
        // reset, but x and spin are kept.
        if (body->GetPosition().y < 2) {
            body->SetTransform(b2Vec2(body->GetPosition().x, 7), 0);
            body->SetLinearVelocity(b2Vec2(0, 0));
        }
    }
    world_->Step(1.0f / 60, 8, 1);

    // Bodies place the first quads, the rest sway where they stand.
    sway_ += 0.01f;
    for (int i = 0; i < quadCount_; ++i) {
        auto n = static_cast<size_t>(i);
        // A copy, so the sway never builds up in the table: quad 10 in the third frame stands at
        // 0.10 + 0.03 = 0.13 radians.
        Placement at = fixed_[n];
        if (i < bodyCount_) {
            b2Vec2 p = bodies_[n]->GetPosition();
            at = {p.x * kPixelsPerMetre, p.y * kPixelsPerMetre, bodies_[n]->GetAngle()};
        } else {
            at.angle += sway_;
        }
        float c = std::cos(at.angle), s = std::sin(at.angle);
        Quad& q = quads_[n];
        q.texture = this;
        const float lx[4] = {-kQuadHalf, kQuadHalf, kQuadHalf, -kQuadHalf};
        const float ly[4] = {-kQuadHalf, -kQuadHalf, kQuadHalf, kQuadHalf};
        for (int k = 0; k < 4; ++k) {
            // Rotates the corner about the quad's centre, then moves it into place.
            q.x[k] = c * lx[k] - s * ly[k] + at.x;
            q.y[k] = s * lx[k] + c * ly[k] + at.y;
        }
        q.u0 = 0;
        q.v0 = 0;
        q.u1 = 1;
        q.v1 = 1;
        q.rgba[0] = q.rgba[1] = q.rgba[2] = q.rgba[3] = 255;
    }
}

} // namespace kuri::bench
