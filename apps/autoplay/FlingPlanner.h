#pragma once

#include "FlightSweep.h"
#include "Model/PlayRules.h"

#include <box2d/box2d.h>
#include <cstdint>
#include <vector>

/// The body's place and turn after a whole number of physics steps.
struct FlightState {
    b2Vec2 position;
    float angle = 0;
};

/// A predicted flight: states[j] is the body after j steps (states[0] is where
/// it starts). It ends a little below the ground line or after a time limit.
struct Flight {
    std::vector<FlightState> states;
    /// The body touched a wall on the way.
    bool touchedWall = false;
    /// The boxes its centres sweep.
    FlightSweep sweep;
};

/// A fling's flight worked out as free fall, without the physics world: far
/// cheaper than Flight, and what the world gives as long as the body meets
/// nothing. What it says of the real flight holds within kError.
struct FlightEstimate {
    /// Places and turns, indexed as Flight::states, until the same end.
    std::vector<FlightState> states;
    /// The body stays clear of every wall all the way: the real flight
    /// touches none and is within kError of `states` at every step.
    bool clear = false;
    /// The free fall runs deep into a wall: the real flight surely touches one.
    bool hits = false;
    /// The first this many states are within kError of the real flight's,
    /// touch or not (all of them when `clear`).
    size_t exact = 0;
    /// `states` follow the free fall to the flight's end: a real flight that
    /// touches no wall is within kError of them (a clear one surely does not).
    bool complete = false;
    /// Clear, and never so near a wall that the world could find a touch or
    /// a time of impact: the world then steps the body alone, by the same
    /// operations as the estimate, and the real flight is `states` bit for
    /// bit (no wall touched).
    bool free = false;
    /// The first this many states are the real flight's bit for bit, and
    /// the world stepped the body alone up to the last of them (free of the
    /// walls so far); `freeVelocity` is its velocity there.
    size_t freeSteps = 0;
    b2Vec2 freeVelocity{0, 0};
    /// How far (metres) the real flight may be from `states` when `clear`.
    static constexpr float kError = 1e-3f;
    /// The boxes its centres sweep.
    FlightSweep sweep;
};

/// A stretch of a flight as it is set beside another one: its states (the
/// first `end` of them), their boxes, and the frame of states[0].
struct FlightPath {
    const std::vector<FlightState>& states;
    const FlightSweep& sweep;
    int64_t origin = 0;
    size_t end = 0;
};

/// Predicts how a chestnut flies: one body alone in a private world holding
/// the basket walls of the play's rules, stepped exactly as the play screen
/// steps its own world. A body that meets nothing but the walls flies the
/// same way in both worlds, so the prediction is exact as long as flights
/// stay apart. Where the body is nowhere near a wall (on its way down from
/// the tree, and below the walls at the end) the world would step it alone,
/// and the planner works those steps out itself with the world's own
/// operations, to the same bits, instead of stepping a world.
class FlingPlanner {
public:
    /// Forgets the walls.
    void clear();
    /// Puts up the walls of `basket`, left one first, as the play screen
    /// builds them (after forgetting any others).
    void useBasket(const PlayRules::Basket& basket);
    /// Adds one static box wall: half-size, centre and angle, in metres.
    void addWall(b2Vec2 halfSize, b2Vec2 centre, float angle);
    /// The length of one step, in seconds (1/60 unless set).
    void setStep(float seconds) { step_ = seconds; }
    bool hasWalls() const { return !walls_.empty(); }

    /// The flight of a chestnut that leaves its place on the tree at `start`
    /// (metres) with `velocity`, unturned and unspun.
    Flight fling(b2Vec2 start, b2Vec2 velocity) const;
    /// The same flight, bit for bit, with what `estimate` (made by
    /// estimate(start, velocity)) knows of it taken over: the world steps
    /// only the part from where the body first comes near a wall.
    Flight fling(const FlightEstimate& estimate, b2Vec2 start, b2Vec2 velocity) const;
    /// The free-fall estimate of fling(start, velocity).
    FlightEstimate estimate(b2Vec2 start, b2Vec2 velocity) const;
    /// The rest of the flight of a body already in the air.
    Flight resume(const FlightState& now, b2Vec2 velocity, float spin) const;

    /// True when a body at `state` is where every predicted flight ends:
    /// far enough below the ground line that nothing is left to judge.
    static bool isPast(const FlightState& state);
    /// Half the diagonal of a chestnut's box, without its skin.
    static constexpr float kReach = 0.70711f;
    /// True when two chestnut bodies are at least `margin` metres apart
    /// (`margin` > 0): b2Distance's answer, found without it unless the gap
    /// is within a hair of `margin`. Centres further apart than twice kReach
    /// plus `margin` count as apart at once: corner to corner, boxes with
    /// their skins may then be up to 2 cm nearer than `margin`.
    static bool apart(const FlightState& a, const FlightState& b, float margin);
    /// True when the bodies of two flights are apart(margin) in every frame
    /// from `from` to `to` in which both have a state; whole stretches whose
    /// boxes are far apart are passed over without a look at their steps.
    static bool keepApart(const FlightPath& a, const FlightPath& b, int64_t from, int64_t to,
                          float margin);

private:
    struct Wall {
        b2Vec2 bodyPosition;
        float bodyAngle;
        b2PolygonShape shape;
        float friction, restitution;
        // Its bounding box in the world, radius included.
        b2AABB box;
    };
    // Steps a world from the last of `states` (that many steps into the flight) on.
    Flight run(std::vector<FlightState> states, b2Vec2 velocity, float spin, bool fresh) const;

    std::vector<Wall> walls_;
    b2Vec2 gravity_{0, PlayRules::kGravity};
    float step_ = 1.0f / 60.0f;
};
