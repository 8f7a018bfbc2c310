#include "FlingPlanner.h"

#include <algorithm>
#include <box2d/b2_collision.h>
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

b2PolygonShape chestnutBox(float half = PlayRules::kBodyHalfSize) {
    b2PolygonShape box;
    box.SetAsBox(half, half);
    return box;
}

// An estimate counts as clear of a wall while the gap between the boxes
// (radii included) is more than this: no touch even at the estimate's error.
constexpr float kClearGap = 2 * FlightEstimate::kError;
// A box this much smaller than the chestnut's that overlaps a wall means the
// chestnut is deep inside it.
constexpr float kDeep = 2 * FlightEstimate::kError + 2 * b2_polygonRadius;

// The gap between the unturned chestnut at `at` and `wall`, radii included
// (0 when they overlap).
float gapTo(const b2PolygonShape& wall, b2Vec2 at) {
    static const b2PolygonShape box = chestnutBox();
    b2DistanceInput input;
    input.proxyA.Set(&box, 0);
    input.proxyB.Set(&wall, 0);
    input.transformA.Set(at, 0);
    input.transformB.SetIdentity();
    input.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance;
}

// The chestnut body's mass and centre as the world works them out.
struct BodyMass {
    float mass;
    b2Vec2 centre;
};
const BodyMass& chestnutMass() {
    static const BodyMass measured = [] {
        b2World world(b2Vec2(0, 0));
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&def);
        PlayRules::addBodyFixture(body);
        return BodyMass{body->GetMass(), body->GetLocalCenter()};
    }();
    return measured;
}

bool deepIn(const b2PolygonShape& wall, b2Vec2 at) {
    static const b2PolygonShape inner = chestnutBox(PlayRules::kBodyHalfSize - kDeep);
    b2Transform a, b;
    a.Set(at, 0);
    b.SetIdentity();
    return b2TestOverlap(&inner, 0, &wall, 0, a, b);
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

void FlingPlanner::addWall(b2Vec2 halfSize, b2Vec2 centre, float angle) {
    b2PolygonShape shape;
    shape.SetAsBox(halfSize.x, halfSize.y, centre, angle);
    b2FixtureDef defaults;
    b2AABB box;
    b2Transform identity;
    identity.SetIdentity();
    shape.ComputeAABB(&box, identity, 0);
    walls_.push_back({b2Vec2(0, 0), 0, shape, defaults.friction, defaults.restitution, box});
}

FlightEstimate FlingPlanner::estimate(b2Vec2 start, b2Vec2 velocity) const {
    FlightEstimate out;
    out.states.reserve(128);
    out.states.push_back({start, 0});
    // The world's integration of a lone, unturned body: velocity by gravity,
    // then the centre by the velocity, the same operations in the same order.
    const float h = step_;
    const BodyMass& body = chestnutMass();
    const float invMass = 1.0f / body.mass;
    const b2Vec2 dv = h * invMass * (1.0f * body.mass * gravity_ + b2Vec2(0, 0));
    const float reach = PlayRules::kBodyHalfSize + b2_polygonRadius + kClearGap;
    b2Vec2 v = velocity;
    b2Vec2 c = start + body.centre;
    bool clear = true, ended = false;
    for (int i = 0; i < kMaxSteps; ++i) {
        v += dv;
        const b2Vec2 move = h * v;
        // The world caps a step's move; never near it in a fling.
        if (b2Dot(move, move) > 0.25f * b2_maxTranslationSquared) break;
        c += h * v;
        const b2Vec2 at = c - body.centre;
        out.states.push_back({at, 0});
        // Ended while the real flight may not have (or the other way round).
        if (std::abs(at.y - kFloor) <= FlightEstimate::kError) break;
        // The body sweeps the whole way from the last place to this one: a
        // wall nearer than the length of that way may have been met on it.
        const float near = reach + move.Length();
        for (const Wall& w : walls_) {
            if (at.x + near < w.box.lowerBound.x || at.x - near > w.box.upperBound.x ||
                at.y + near < w.box.lowerBound.y || at.y - near > w.box.upperBound.y)
                continue;
            if (clear && gapTo(w.shape, at) <= kClearGap + move.Length()) {
                clear = false;
                out.exact = out.states.size() - 1;
            }
            // Deep in a wall with the real flight not over yet: it touched.
            if (!out.hits && deepIn(w.shape, at)) out.hits = true;
        }
        if (at.y < kFloor) {
            ended = true;
            break;
        }
    }
    if (out.states.size() == static_cast<size_t>(kMaxSteps) + 1) ended = true;
    out.complete = ended;
    out.clear = clear && ended && !out.hits;
    if (clear) out.exact = out.states.size();
    return out;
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
    PlayRules::addBodyFixture(body);
    body->SetAwake(true);
    body->SetLinearVelocity(velocity);
    if (!fresh) body->SetAngularVelocity(spin);

    Flight flight;
    flight.states.reserve(128);
    flight.states.push_back(start);
    for (int i = 0; i < kMaxSteps; ++i) {
        world.Step(step_, PlayRules::kVelocityIterations, PlayRules::kPositionIterations);
        flight.states.push_back({body->GetPosition(), body->GetAngle()});
        for (const b2ContactEdge* e = body->GetContactList(); e; e = e->next)
            if (e->contact->IsTouching()) flight.touchedWall = true;
        if (body->GetPosition().y < kFloor) break;
    }
    return flight;
}

bool FlingPlanner::isPast(const FlightState& state) {
    return state.position.y < kFloor;
}

bool FlingPlanner::apart(const FlightState& a, const FlightState& b, float margin) {
    const float centres = b2Distance(a.position, b.position);
    if (centres > 2 * kReach + margin) return true;
    // Bounds on the gap that settle most pairs without the distance
    // algorithm, and only where they are far enough from `margin` that its
    // rounding could not have said otherwise: the boxes' inscribed circles
    // (the gap is at most the one between them) and their extents along
    // the line through the centres (the gap is at least what is left of it).
    constexpr float kRadii = 2 * b2_polygonRadius, kSure = 1e-3f;
    const float half = PlayRules::kBodyHalfSize;
    if (centres - 2 * half - kRadii < margin - kSure) return false;
    const b2Vec2 d = (1.0f / centres) * (b.position - a.position);
    auto extent = [&d, half](float angle) {
        const float c = std::cos(angle), s = std::sin(angle);
        return half * (std::abs(d.x * c + d.y * s) + std::abs(d.y * c - d.x * s));
    };
    if (centres - extent(a.angle) - extent(b.angle) - kRadii > margin + kSure) return true;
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
