/*
 * Predicts where a flung chestnut goes by running it through a small Box2D world. Walls are
 * gathered first, by useBasket() or addWall(); fling() and resume() then build a new world from
 * them in run(), so one prediction leaves nothing behind for the next. apart() compares two states
 * and tells whether their boxes keep a given gap.
 */
#include "FlingPlanner.h"

#include <algorithm>
#include <box2d/b2_distance.h>
#include <cmath>

namespace {

// Half the diagonal of the chestnut's box: no two boxes whose centres are
// further apart than twice this can touch.
constexpr float kReach = 0.70711f;
static_assert(PlayRules::kBodyHalfSize == 0.5f, "kReach is half the diagonal of this box");
// A flight is followed this far below the ground line, or for this many steps.
constexpr float kFloor = -3.0f;
constexpr int kMaxSteps = 300;

b2PolygonShape chestnutBox() {
    b2PolygonShape box;
    box.SetAsBox(PlayRules::kBodyHalfSize, PlayRules::kBodyHalfSize);
    return box;
}

} // namespace

void FlingPlanner::clear() {
    walls_.clear();
}

void FlingPlanner::useBasket(const PlayRules::Basket& basket) {
    clear();
    for (const PlayRules::Wall& wall : basket.walls)
        addWall({PlayRules::kWallHalfWidth, PlayRules::kWallHalfHeight},
                {wall.x, PlayRules::kWallCentreY}, wall.angle);
}

// The centre and angle are baked into the shape, so the body itself stays at the origin, unturned.
// Friction and restitution are Box2D's fixture defaults.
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

// states[0] is the start and states[i] the box after i steps, so a flight that never falls below
// kFloor ends with 301 states.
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
    fixture.density = PlayRules::kBodyDensity;
    fixture.friction = PlayRules::kBodyFriction;
    fixture.restitution = PlayRules::kBodyRestitution;
    body->CreateFixture(&fixture);
    body->SetAwake(true);
    body->SetLinearVelocity(velocity);
    if (!fresh) body->SetAngularVelocity(spin);

    Flight flight;
    flight.states.reserve(128);
    flight.states.push_back(start);
    for (int i = 0; i < kMaxSteps; ++i) {
        world.Step(step_, PlayRules::kVelocityIterations, PlayRules::kPositionIterations);
        flight.states.push_back({body->GetPosition(), body->GetAngle()});
        // The list also holds pairs whose bounding boxes merely overlap, hence IsTouching(); the
        // walls are the only other bodies, so a touch is always a wall.
        for (const b2ContactEdge* e = body->GetContactList(); e; e = e->next)
            if (e->contact->IsTouching()) flight.touchedWall = true;
        if (body->GetPosition().y < kFloor) break;
    }
    return flight;
}

bool FlingPlanner::apart(const FlightState& a, const FlightState& b, float margin) {
    // With a margin of 0.1, centres more than 1.51422 apart need no exact distance, whatever the
    // angles.
    if (b2Distance(a.position, b.position) > 2 * kReach + margin) return true;
    static const b2PolygonShape box = chestnutBox();
    b2DistanceInput input;
    input.proxyA.Set(&box, 0);
    input.proxyB.Set(&box, 0);
    input.transformA.Set(a.position, a.angle);
    input.transformB.Set(b.position, b.angle);
    input.useRadii = true;
    b2SimplexCache cache;
    // b2Distance() reads the cache as its starting guess, so a first call needs a count of 0.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    // With useRadii the polygons' skins are taken off the gap, and overlapping boxes measure 0:
    // margin must be positive to tell them from separate ones.
    return output.distance >= margin;
}
