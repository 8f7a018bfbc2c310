#include "FlingPlanner.h"

#include <gtest/gtest.h>
#include <numbers>

// Two chestnut boxes (1 x 1 m) are apart by the gap between their edges,
// turned or not.
TEST(PlayFlight, ApartMeasuresTheGapBetweenTheBoxes) {
    const float quarter = std::numbers::pi_v<float> / 4;
    struct Case {
        float dx, dy, angleB;
        bool apart; // with a gap of 0.1 m
    } cases[] = {
        {1.05f, 0, 0, false},       {1.15f, 0, 0, true},       {0, 1.15f, 0, true},
        {1.15f, 0, quarter, false}, {1.85f, 0, quarter, true}, {1.3f, 1.3f, 0, true},
    };
    for (const Case& c : cases) {
        FlightState a{{2, 3}, 0}, b{{2 + c.dx, 3 + c.dy}, c.angleB};
        EXPECT_EQ(FlingPlanner::apart(a, b, 0.1f), c.apart)
            << c.dx << ", " << c.dy << ", " << c.angleB;
    }
}

// Without walls a flight is a parabola under the play's gravity; between the
// basket's walls a body dropped from above the middle comes down untouched,
// and one dropped onto a wall's top is thrown off by it.
TEST(PlayFlight, FlightsFallUnderGravityAndMeetTheWalls) {
    FlingPlanner open;
    Flight free = open.fling({1, 5}, {3, 4});
    ASSERT_GT(free.states.size(), 61u);
    EXPECT_NEAR(free.states[60].position.x, 1 + 3.0f, 1e-3f);
    EXPECT_NEAR(free.states[60].position.y, 5 + 4.0f - 23.0f / 2, 0.25f) << "one second later";
    EXPECT_FALSE(free.touchedWall);

    FlingPlanner basket;
    basket.addWall({0.01f, 0.9f}, {1.63f, 0.95f}, 0.041380282f);
    basket.addWall({0.01f, 0.9f}, {4.05f, 0.95f}, -0.041380282f);
    Flight middle = basket.fling({2.84f, 5}, {0, 0});
    EXPECT_FALSE(middle.touchedWall);
    EXPECT_LT(middle.states.back().position.y, 0);
    EXPECT_NEAR(middle.states.back().position.x, 2.84f, 1e-4f);

    Flight onTop = basket.fling({1.63f, 5}, {0, 0});
    EXPECT_TRUE(onTop.touchedWall);
    EXPECT_GT(std::abs(onTop.states.back().position.x - 1.63f), 0.3f) << "it slid off to a side";
}

// The free-fall estimate keeps its word against the simulated flight for
// every fling velocity from places all over the tree, in both baskets: a
// clear estimate is the flight (within its error, same length, no wall
// touched), and one that runs into a wall belongs to a flight that touches.
TEST(PlayFlight, EstimatesHoldForTheSimulatedFlight) {
    bool sawClear = false, sawHit = false;
    for (bool large : {false, true}) {
        FlingPlanner planner;
        planner.useBasket(PlayRules::basket(large));
        for (float x = 0.5f; x < 6; x += 0.7f)
            for (float y = 5; y < 9; y += 1.3f)
                for (int k = 0; k < 40; ++k) {
                    const double degrees = 9.0 * k + 4.5;
                    const b2Vec2 v =
                        PlayRules::flingVelocity(degrees > 180 ? degrees - 360 : degrees);
                    FlightEstimate e = planner.estimate({x, y}, v);
                    Flight f = planner.fling({x, y}, v);
                    const std::string where = std::to_string(x) + ", " + std::to_string(y) +
                                              " at " + std::to_string(degrees) + " degrees";
                    ASSERT_FALSE(e.clear && e.hits) << where;
                    if (e.hits) {
                        sawHit = true;
                        EXPECT_TRUE(f.touchedWall) << where;
                    }
                    if (!e.clear) continue;
                    sawClear = true;
                    EXPECT_FALSE(f.touchedWall) << where;
                    ASSERT_EQ(e.states.size(), f.states.size()) << where;
                    for (size_t j = 0; j < f.states.size(); ++j)
                        ASSERT_LE(b2Distance(e.states[j].position, f.states[j].position),
                                  FlightEstimate::kError)
                            << where << ", step " << j;
                }
    }
    EXPECT_TRUE(sawClear && sawHit) << "the places tried never gave both kinds";
}

namespace {

// The oracle: a fling flown in a world of its own for every one of its
// steps, as the play screen's world flies a chestnut between the walls.
Flight flownWhole(const PlayRules::Basket& basket, b2Vec2 start, b2Vec2 velocity) {
    b2World world(b2Vec2(0, PlayRules::kGravity));
    world.SetAllowSleeping(false);
    world.SetContinuousPhysics(true);
    for (const PlayRules::Wall& wall : basket.walls) {
        b2BodyDef def;
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(PlayRules::kWallHalfWidth, PlayRules::kWallHalfHeight,
                       {wall.x, PlayRules::kWallCentreY}, wall.angle);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        body->CreateFixture(&fixture);
    }
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = start;
    def.awake = false;
    b2Body* body = world.CreateBody(&def);
    PlayRules::addBodyFixture(body);
    body->SetAwake(true);
    body->SetLinearVelocity(velocity);
    Flight flight;
    flight.states.push_back({start, 0});
    for (int i = 0; i < 300; ++i) {
        world.Step(1.0f / 60, PlayRules::kVelocityIterations, PlayRules::kPositionIterations);
        flight.states.push_back({body->GetPosition(), body->GetAngle()});
        for (const b2ContactEdge* e = body->GetContactList(); e; e = e->next)
            flight.touchedWall = flight.touchedWall || e->contact->IsTouching();
        if (body->GetPosition().y < -3) break;
    }
    return flight;
}

} // namespace

// A flight is the very flight a world steps all the way from the tree, bit
// for bit, wall touched or not, though the planner takes over what the
// estimate knows of its start and works out its fall below the walls
// itself: the world steps a body free of the walls exactly as they do, and
// a world made where the body first comes near a wall goes on as the first
// one would. Places all over the tree and down among the walls, every fling
// velocity, both baskets.
TEST(PlayFlight, AFlightIsTheWholeWorldsFlightBitForBit) {
    int whole = 0, fromTheMiddle = 0, touching = 0;
    for (bool large : {false, true}) {
        FlingPlanner planner;
        planner.useBasket(PlayRules::basket(large));
        for (float x = 0.3f; x < 6.2f; x += 0.37f)
            for (float y = 2.2f; y < 9.5f; y += 0.53f)
                for (int k = 0; k < 41; ++k) {
                    const double degrees = k == 40 ? 180.0 : 9.0 * k + 4.5;
                    const b2Vec2 v =
                        PlayRules::flingVelocity(degrees > 180 ? degrees - 360 : degrees);
                    const FlightEstimate e = planner.estimate({x, y}, v);
                    const Flight expected = flownWhole(PlayRules::basket(large), {x, y}, v);
                    const std::string where = std::to_string(x) + ", " + std::to_string(y) +
                                              " at " + std::to_string(degrees) + " degrees";
                    for (const Flight& flown :
                         {planner.fling({x, y}, v), planner.fling(e, {x, y}, v)}) {
                        ASSERT_EQ(flown.states.size(), expected.states.size()) << where;
                        for (size_t j = 0; j < expected.states.size(); ++j) {
                            const FlightState &a = flown.states[j], &b = expected.states[j];
                            ASSERT_TRUE(a.position.x == b.position.x &&
                                        a.position.y == b.position.y && a.angle == b.angle)
                                << where << ", step " << j;
                        }
                        EXPECT_EQ(flown.touchedWall, expected.touchedWall) << where;
                    }
                    whole += e.free;
                    fromTheMiddle += !e.free && e.freeSteps > 1;
                    touching += expected.touchedWall;
                }
    }
    EXPECT_GT(whole, 0);
    EXPECT_GT(fromTheMiddle, 0);
    EXPECT_GT(touching, 0);
}
