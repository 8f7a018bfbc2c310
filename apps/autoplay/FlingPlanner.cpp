#include "FlingPlanner.h"

#include <algorithm>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <cmath>
#include <limits>

namespace {

static_assert(PlayRules::kBodyHalfSize == 0.5f, "kReach is half the diagonal of this box");
// Far more than the rounding of a distance between two centres of a play.
constexpr float kFarSlack = 1e-4f;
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
// An estimate counts as free of the walls while the gap between the boxes
// (radii included) is more than this: the world finds no touch, which it may
// find up to a skin's width off a corner, and steps the body alone.
constexpr float kFreeGap = 2 * b2_polygonRadius;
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

float square(float x) {
    return x * x;
}

// Turned by +0 exactly: sine +0, cosine 1.
bool isUnturned(float angle) {
    return angle == 0 && !std::signbit(angle);
}

// The rotation b2Rot(angle) makes, without the trigonometry for an unturned
// body.
b2Rot rotationOf(float angle) {
    b2Rot q;
    if (isUnturned(angle))
        q.SetIdentity();
    else
        q.Set(angle);
    return q;
}

// The least square distance from a box of half-size `half` centred at the
// origin, unturned, to the corners `centre` +- `corner` of another.
float cornersToBox(b2Vec2 centre, b2Vec2 corner, float half) {
    auto outside = [half](float x) { return std::max(std::abs(x) - half, 0.0f); };
    auto square = [&](b2Vec2 p) {
        const float x = outside(p.x), y = outside(p.y);
        return x * x + y * y;
    };
    return std::min(square(centre + corner), square(centre - corner));
}

// How far below the walls' lowest point a body's centre must be for the
// body to be clear of them by more than kFreeGap, however it is turned.
constexpr float kBelowWalls = FlingPlanner::kReach + b2_polygonRadius + kFreeGap + 0.05f;

// The rest of the flight of `body`, alone and touching nothing, to its end:
// the world's step of a lone body (b2Island::Solve) with the same
// operations in the same order: velocities by gravity and damping, the caps
// on a step's move and turn, then the centre and the angle, and the body's
// origin from its centre.
void fallFreely(Flight& flight, const b2Body& body, b2Vec2 gravity, float h) {
    const float mass = body.GetMass(), invMass = 1.0f / mass;
    const b2Vec2 local = body.GetLocalCenter();
    b2Vec2 c = body.GetWorldCenter(), v = body.GetLinearVelocity();
    float a = body.GetAngle(), w = body.GetAngularVelocity();
    while (flight.states.size() < static_cast<size_t>(kMaxSteps) + 1) {
        v += h * invMass * (body.GetGravityScale() * mass * gravity + b2Vec2(0, 0));
        w += 0.0f; // no torque
        v *= 1.0f / (1.0f + h * body.GetLinearDamping());
        w *= 1.0f / (1.0f + h * body.GetAngularDamping());
        const b2Vec2 translation = h * v;
        if (b2Dot(translation, translation) > b2_maxTranslationSquared)
            v *= b2_maxTranslation / translation.Length();
        const float rotation = h * w;
        if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
        c += h * v;
        a += h * w;
        const b2Vec2 at = c - b2Mul(b2Rot(a), local);
        flight.states.push_back({at, a});
        if (at.y < kFloor) break;
    }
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
    const float reachFree = PlayRules::kBodyHalfSize + b2_polygonRadius + kFreeGap;
    b2Vec2 v = velocity;
    b2Vec2 c = start + body.centre;
    bool clear = true, free = true, ended = false;
    size_t freeSteps = 1;
    b2Vec2 freeVelocity = velocity;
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
        const float moved = move.Length();
        const float near = reach + moved, nearFree = reachFree + moved;
        for (const Wall& w : walls_) {
            auto beyond = [&](float by) {
                return at.x + by < w.box.lowerBound.x || at.x - by > w.box.upperBound.x ||
                       at.y + by < w.box.lowerBound.y || at.y - by > w.box.upperBound.y;
            };
            // Beyond the wider reach is beyond the narrower one too.
            if (beyond(nearFree)) continue;
            const float gap = free || clear ? gapTo(w.shape, at) : 0;
            if (free && gap <= kFreeGap + moved) free = false;
            if (beyond(near)) continue;
            if (clear && gap <= kClearGap + moved) {
                clear = false;
                out.exact = out.states.size() - 1;
            }
            // Deep in a wall with the real flight not over yet: it touched.
            if (!out.hits && deepIn(w.shape, at)) out.hits = true;
        }
        if (free) {
            freeSteps = out.states.size();
            freeVelocity = v;
        }
        if (at.y < kFloor) {
            ended = true;
            break;
        }
    }
    if (out.states.size() == static_cast<size_t>(kMaxSteps) + 1) ended = true;
    out.complete = ended;
    out.clear = clear && ended && !out.hits;
    out.free = out.clear && free;
    out.freeSteps = freeSteps;
    out.freeVelocity = freeVelocity;
    if (clear) out.exact = out.states.size();
    out.sweep = FlightSweep(out.states);
    return out;
}

Flight FlingPlanner::fling(b2Vec2 start, b2Vec2 velocity) const {
    return run({{start, 0}}, velocity, 0, true);
}

Flight FlingPlanner::fling(const FlightEstimate& estimate, b2Vec2 start, b2Vec2 velocity) const {
    if (estimate.free) {
        Flight flight;
        flight.states = estimate.states;
        flight.sweep = estimate.sweep;
        return flight;
    }
    // A world made in the middle of the flight holds the body just as the
    // world that stepped it there would: its centre is where it is only if
    // the body's centre of mass is its origin.
    const b2Vec2 centre = chestnutMass().centre;
    const size_t steps = estimate.freeSteps;
    if (steps <= 1 || steps > estimate.states.size() || centre.x != 0 || centre.y != 0 ||
        estimate.states[0].position.x != start.x || estimate.states[0].position.y != start.y)
        return fling(start, velocity);
    return run({estimate.states.begin(), estimate.states.begin() + static_cast<ptrdiff_t>(steps)},
               estimate.freeVelocity, 0, true);
}

Flight FlingPlanner::resume(const FlightState& now, b2Vec2 velocity, float spin) const {
    return run({now}, velocity, spin, false);
}

Flight FlingPlanner::run(std::vector<FlightState> states, b2Vec2 velocity, float spin,
                         bool fresh) const {
    const FlightState start = states.back();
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
    flight.states = std::move(states);
    flight.states.reserve(kMaxSteps + 1);
    // A start taken over from an estimate may be its end already.
    if (flight.states.size() > 1 && start.position.y < kFloor) {
        flight.sweep = FlightSweep(flight.states);
        return flight;
    }
    // Below every wall, falling, the body meets nothing more: the rest of
    // the way is worked out as the world would step it.
    float wallsBottom = std::numeric_limits<float>::infinity();
    for (const Wall& w : walls_)
        wallsBottom = std::min(wallsBottom, w.box.lowerBound.y);
    for (int i = static_cast<int>(flight.states.size()) - 1; i < kMaxSteps; ++i) {
        world.Step(step_, PlayRules::kVelocityIterations, PlayRules::kPositionIterations);
        flight.states.push_back({body->GetPosition(), body->GetAngle()});
        for (const b2ContactEdge* e = body->GetContactList(); e; e = e->next)
            if (e->contact->IsTouching()) flight.touchedWall = true;
        if (body->GetPosition().y < kFloor) break;
        if (body->GetLinearVelocity().y <= 0 && body->GetPosition().y + kBelowWalls < wallsBottom) {
            fallFreely(flight, *body, gravity_, step_);
            break;
        }
    }
    flight.sweep = FlightSweep(flight.states);
    return flight;
}

bool FlingPlanner::isPast(const FlightState& state) {
    return state.position.y < kFloor;
}

bool FlingPlanner::apart(const FlightState& a, const FlightState& b, float margin) {
    const float centres = b2Distance(a.position, b.position);
    if (centres > 2 * kReach + margin) return true;
    // Bounds on the gap that settle nearly every pair without the distance
    // algorithm, and only where they are far enough from `margin` that its
    // rounding could not have said otherwise. First the boxes' inscribed
    // circles: the gap is at most the one between them.
    constexpr float kRadii = 2 * b2_polygonRadius, kSure = 1e-3f;
    const float half = PlayRules::kBodyHalfSize;
    if (centres - 2 * half - kRadii < margin - kSure) return false;
    // Then the boxes themselves, without their rounded skins: their
    // separation along the four sides' normals is at most the gap between
    // them; the nearest of the eight corners to the other box is at least as
    // far as the gap, and exactly as far once they are apart.
    const b2Rot qa = rotationOf(a.angle), qb = rotationOf(b.angle);
    const b2Vec2 d = b.position - a.position;
    float separation = 0, nearest = 0;
    if (isUnturned(a.angle) && isUnturned(b.angle)) {
        // Two upright boxes: the corners facing each other are the nearest.
        const float x = std::abs(d.x) - 2 * half, y = std::abs(d.y) - 2 * half;
        separation = std::max(x, y);
        nearest = std::sqrt(square(std::max(x, 0.0f)) + square(std::max(y, 0.0f)));
    } else {
        // In the frame of each, where the other's centre is and how it is turned.
        const b2Vec2 inA = b2MulT(qa, d), inB = b2MulT(qb, -d);
        const b2Rot turn = b2MulT(qa, qb);
        const float spread = half * (std::abs(turn.c) + std::abs(turn.s));
        separation = std::max(std::max(std::abs(inA.x), std::abs(inA.y)),
                              std::max(std::abs(inB.x), std::abs(inB.y))) -
                     half - spread;
        const b2Vec2 cornerB1(half * (turn.c - turn.s), half * (turn.s + turn.c));
        const b2Vec2 cornerB2(half * (turn.c + turn.s), half * (turn.s - turn.c));
        const b2Vec2 cornerA1(cornerB2.x, -cornerB2.y), cornerA2(cornerB1.x, -cornerB1.y);
        nearest = std::sqrt(std::min(
            std::min(cornersToBox(inA, cornerB1, half), cornersToBox(inA, cornerB2, half)),
            std::min(cornersToBox(inB, cornerA1, half), cornersToBox(inB, cornerA2, half))));
    }
    const float wanted = margin + kRadii;
    if (nearest < wanted - kSure) return false;
    // Clearly apart (not touching, whatever the rounding): the nearest corner
    // is the gap.
    if (separation > kSure && nearest > wanted + kSure) return true;

    static const b2PolygonShape box = chestnutBox();
    b2DistanceInput input;
    input.proxyA.Set(&box, 0);
    input.proxyB.Set(&box, 0);
    input.transformA = b2Transform(a.position, qa);
    input.transformB = b2Transform(b.position, qb);
    input.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance >= margin;
}

bool FlingPlanner::keepApart(const FlightPath& a, const FlightPath& b, int64_t from, int64_t to,
                             float margin) {
    from = std::max({from, a.origin, b.origin});
    to = std::min({to, a.origin + static_cast<int64_t>(a.end) - 1,
                   b.origin + static_cast<int64_t>(b.end) - 1});
    if (from > to) return true;
    // Centres further apart than this are apart at the first test of `apart`.
    const float reach = 2 * kReach + margin;
    // A square distance of centres over this is surely over `reach` once its
    // root is taken and rounded.
    const float farSquared = (reach + kFarSlack) * (reach + kFarSlack);
    const bool boxed = a.sweep.covers(a.states.size()) && b.sweep.covers(b.states.size());
    auto boxesApart = [&](int64_t first, int64_t last) {
        return boxed && FlightSweep::farApart(a.sweep.cover(static_cast<size_t>(first - a.origin),
                                                            static_cast<size_t>(last - a.origin)),
                                              b.sweep.cover(static_cast<size_t>(first - b.origin),
                                                            static_cast<size_t>(last - b.origin)),
                                              reach);
    };
    // A span of the first flight's boxes at a time. (A box of the whole
    // stretch first rejects too few pairs to pay: flights in the air all
    // make for the basket, so their whole boxes overlap.)
    const int64_t span = static_cast<int64_t>(FlightSweep::kSpan);
    for (int64_t first = from; first <= to;) {
        const int64_t last = std::min(to, first + span - 1 - (first - a.origin) % span);
        if (!boxesApart(first, last))
            for (int64_t when = first; when <= last; ++when) {
                const FlightState& sa = a.states[static_cast<size_t>(when - a.origin)];
                const FlightState& sb = b.states[static_cast<size_t>(when - b.origin)];
                const b2Vec2 d = sa.position - sb.position;
                if (b2Dot(d, d) > farSquared) continue;
                if (!apart(sa, sb, margin)) return false;
            }
        first = last + 1;
    }
    return true;
}
