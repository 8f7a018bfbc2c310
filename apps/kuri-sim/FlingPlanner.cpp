#include "FlingPlanner.h"

#include <algorithm>
#include <box2d/b2_distance.h>
#include <cmath>
#include <cstdlib>

namespace {

// The chestnut's body: a box of 1 x 1 m, as the chestnut makes it.
constexpr float kHalfSize = 0.5f;
constexpr float kDensity = 1.0f;
constexpr float kFriction = 0.1f;
constexpr float kRestitution = 0.5f;
// Half the diagonal of the box: no two boxes whose centres are further apart
// than twice this can touch.
constexpr float kReach = 0.70711f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 1;
// A flight is followed this far below the ground line, or for this many steps.
constexpr float kFloor = -3.0f;
constexpr int kMaxSteps = 300;

b2PolygonShape chestnutBox() {
    b2PolygonShape box;
    box.SetAsBox(kHalfSize, kHalfSize);
    return box;
}

} // namespace

void FlingPlanner::clear() {
    walls_.clear();
}

void FlingPlanner::copyWalls(const b2World& world) {
    clear();
    gravity_ = world.GetGravity();
    // Bodies and fixtures are listed newest first; the copies are made
    // oldest first so the private world meets them in the same order.
    std::vector<const b2Body*> bodies;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_staticBody) bodies.push_back(b);
    std::reverse(bodies.begin(), bodies.end());
    for (const b2Body* body : bodies) {
        std::vector<const b2Fixture*> fixtures;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            if (f->GetType() == b2Shape::e_polygon) fixtures.push_back(f);
        std::reverse(fixtures.begin(), fixtures.end());
        for (const b2Fixture* f : fixtures)
            walls_.push_back({body->GetPosition(), body->GetAngle(),
                              *static_cast<const b2PolygonShape*>(f->GetShape()), f->GetFriction(),
                              f->GetRestitution()});
    }
}

void FlingPlanner::addWall(b2Vec2 halfSize, b2Vec2 centre, float angle) {
    b2PolygonShape shape;
    shape.SetAsBox(halfSize.x, halfSize.y, centre, angle);
    b2FixtureDef defaults;
    walls_.push_back({b2Vec2(0, 0), 0, shape, defaults.friction, defaults.restitution});
}

Flight FlingPlanner::fling(b2Vec2 start, b2Vec2 velocity) const {
    return run({start, 0}, velocity, 0, true);
}

Flight FlingPlanner::resume(const FlightState& now, b2Vec2 velocity, float spin) const {
    return run(now, velocity, spin, false);
}

Flight FlingPlanner::run(const FlightState& start, b2Vec2 velocity, float spin, bool fresh) const {
    b2World world(gravity_);
    world.SetAllowSleeping(false);
    world.SetContinuousPhysics(true);
    for (const Wall& w : walls_) {
        b2BodyDef def;
        def.position = w.bodyPosition;
        def.angle = w.bodyAngle;
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fixture;
        fixture.shape = &w.shape;
        fixture.friction = w.friction;
        fixture.restitution = w.restitution;
        body->CreateFixture(&fixture);
    }

    // Made the way the chestnut makes its body: asleep, then woken and sent off.
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = start.position;
    def.angle = start.angle;
    def.awake = false;
    def.allowSleep = true;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box = chestnutBox();
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = kDensity;
    fixture.friction = kFriction;
    fixture.restitution = kRestitution;
    body->CreateFixture(&fixture);
    body->SetAwake(true);
    body->SetLinearVelocity(velocity);
    if (!fresh) body->SetAngularVelocity(spin);

    Flight flight;
    flight.states.reserve(128);
    flight.states.push_back(start);
    for (int i = 0; i < kMaxSteps; ++i) {
        world.Step(step_, kVelocityIterations, kPositionIterations);
        flight.states.push_back({body->GetPosition(), body->GetAngle()});
        for (const b2ContactEdge* e = body->GetContactList(); e; e = e->next)
            if (e->contact->IsTouching()) flight.touchedWall = true;
        if (body->GetPosition().y < kFloor) break;
    }
    return flight;
}

b2Vec2 FlingPlanner::velocityFor(double angle) {
    int degrees = std::abs(static_cast<int>(angle));
    return b2Vec2(static_cast<float>(10 - degrees / 9), angle >= 0 ? 4.0f : 0.0f);
}

bool FlingPlanner::apart(const FlightState& a, const FlightState& b, float margin) {
    if (b2Distance(a.position, b.position) > 2 * kReach + margin) return true;
    static const b2PolygonShape box = chestnutBox();
    b2DistanceInput input;
    input.proxyA.Set(&box, 0);
    input.proxyB.Set(&box, 0);
    input.transformA.Set(a.position, a.angle);
    input.transformB.Set(b.position, b.angle);
    input.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance >= margin;
}
