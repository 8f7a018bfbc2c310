#include "FlingPlanner.h"

#include <box2d/b2_distance.h>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

// How near two chestnut bodies come is judged without the distance
// algorithm wherever it can be, and whole stretches of two flights at once:
// neither short cut may ever say otherwise than the algorithm, step by step.

namespace {

// Box2D's distance between the two chestnut boxes, skins included.
float boxGap(const FlightState& a, const FlightState& b) {
    b2PolygonShape box;
    box.SetAsBox(PlayRules::kBodyHalfSize, PlayRules::kBodyHalfSize);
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
    return output.distance;
}

// B turned by `angleB` and pushed from A along `direction` until the oracle
// finds them exactly `gap` apart (to a float's precision).
// The oracle for `apart`: centres further apart than the boxes' reach
// without their skins count as apart; nearer ones are as far apart as Box2D
// finds.
bool apartByBox2d(const FlightState& a, const FlightState& b, float margin) {
    if (b2Distance(a.position, b.position) > 2 * FlingPlanner::kReach + margin) return true;
    return boxGap(a, b) >= margin;
}

FlightState placedAt(const FlightState& a, float angleB, float direction, float gap) {
    const b2Vec2 u(std::cos(direction), std::sin(direction));
    float near = 0, far = 4;
    for (int i = 0; i < 60; ++i) {
        const float mid = (near + far) / 2;
        (boxGap(a, {a.position + mid * u, angleB}) < gap ? near : far) = mid;
    }
    return {a.position + far * u, angleB};
}

Flight line(b2Vec2 start, b2Vec2 step, float spin, int count) {
    Flight f;
    for (int j = 0; j < count; ++j)
        f.states.push_back({start + static_cast<float>(j) * step, spin * static_cast<float>(j)});
    f.sweep = FlightSweep(f.states);
    return f;
}

// The oracle for a pair of flights: apart at every step both have.
bool apartEveryStep(const FlightPath& a, const FlightPath& b, int64_t from, int64_t to,
                    float margin) {
    for (int64_t when = std::max({from, a.origin, b.origin}); when <= to; ++when) {
        const int64_t i = when - a.origin, j = when - b.origin;
        if (i >= static_cast<int64_t>(a.end) || j >= static_cast<int64_t>(b.end)) break;
        if (!FlingPlanner::apart(a.states[static_cast<size_t>(i)], b.states[static_cast<size_t>(j)],
                                 margin))
            return false;
    }
    return true;
}

} // namespace

// Pairs placed a hair either side of the margin, in every direction, turned
// and unturned, where the play's bodies are (up in the tree, in the basket,
// below the ground line): `apart` says what the distance algorithm says.
TEST(FlightApart, ApartAgreesWithTheDistanceAlgorithmAtTheMargin) {
    const float quarter = std::numbers::pi_v<float> / 4;
    const float angles[] = {0, -0.0f, 0.04f, 0.3f, quarter, -1.2f, 2.5f};
    const float offsets[] = {-2e-3f, -1e-3f, -4e-4f, -1e-5f, 0, 1e-5f, 4e-4f, 1e-3f, 2e-3f};
    const b2Vec2 places[] = {{2.5f, 7.3f}, {3.1f, 0.4f}, {-4.2f, -2.9f}, {17.0f, 3.0f}};
    int checked = 0, near = 0;
    for (float margin : {0.1f, 0.099f})
        for (b2Vec2 at : places)
            for (float angleA : angles)
                for (float angleB : angles)
                    for (int k = 0; k < 48; ++k) {
                        const FlightState a{at, angleA};
                        const float direction = 2 * std::numbers::pi_v<float> * k / 48;
                        for (float offset : offsets) {
                            const FlightState b = placedAt(a, angleB, direction, margin + offset);
                            const float gap = boxGap(a, b);
                            ASSERT_EQ(FlingPlanner::apart(a, b, margin), apartByBox2d(a, b, margin))
                                << "gap " << gap << " margin " << margin << " angles " << angleA
                                << ", " << angleB << " direction " << direction;
                            ++checked;
                            near += std::abs(gap - margin) < 1e-3f;
                        }
                    }
    EXPECT_GT(near, checked / 2) << "most pairs lie in the band only the algorithm settles";
}

// Pairs spread over every distance from overlapping to far apart.
TEST(FlightApart, ApartAgreesWithTheDistanceAlgorithmAtAnyDistance) {
    uint32_t state = 12345;
    auto uniform = [&state](float low, float high) {
        state = state * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 200000; ++i) {
        const FlightState a{{uniform(-1, 6), uniform(-3, 9)}, i % 3 ? uniform(-4, 4) : 0};
        const FlightState b{a.position + b2Vec2(uniform(-2.2f, 2.2f), uniform(-2.2f, 2.2f)),
                            i % 5 ? uniform(-4, 4) : 0};
        ASSERT_EQ(FlingPlanner::apart(a, b, 0.1f), apartByBox2d(a, b, 0.1f)) << "pair " << i;
    }
}

// Two flights that pass each other once, at a nearest approach a hair
// either side of where the boxes of a stretch may pass it over (and of the
// margin), at every step of a box's span, started apart in time, one slow
// beside the other or one fast past the other: the stretch is judged as
// every step would judge it.
TEST(FlightApart, KeepApartJudgesAsEveryStepWould) {
    const float margin = 0.1f;
    // Where `apart` stops looking at the bodies: centres further apart than this.
    const float reach = 2 * FlingPlanner::kReach + margin;
    const float misses[] = {1.0f,          1.12f,         reach - 2e-3f, reach,
                            reach + 1e-4f, reach + 1e-3f, reach + 2e-3f, 3.0f};
    int met = 0, passed = 0;
    for (float speed : {0.3f, 2.0f})
        for (float miss : misses)
            for (int crossing = 0; crossing < 20; ++crossing)
                for (int64_t lag : {0, 1, 5, 8, 13})
                    for (float spin : {0.0f, 0.05f}) {
                        // A flies right along y = 5; B flies as fast to the
                        // right and up across A's line, nearest to A, `miss`
                        // to its right, when it crosses it (its step `crossing`).
                        const Flight a = line({1, 5}, {0.2f, 0}, 0, 40);
                        const b2Vec2 meet(1 + 0.2f * static_cast<float>(crossing + lag) + miss, 5);
                        const b2Vec2 step(0.2f, speed);
                        const Flight b =
                            line(meet - static_cast<float>(crossing) * step, step, spin, 45);
                        const FlightPath pa{a.states, a.sweep, 0, a.states.size()};
                        const FlightPath pb{b.states, b.sweep, lag, b.states.size()};
                        for (auto [from, to] :
                             {std::pair<int64_t, int64_t>{0, 60}, {lag + 3, 30}}) {
                            const bool expected = apartEveryStep(pa, pb, from, to, margin);
                            ASSERT_EQ(FlingPlanner::keepApart(pa, pb, from, to, margin), expected)
                                << "miss " << miss << " crossing " << crossing << " lag " << lag
                                << " speed " << speed << " spin " << spin << " frames " << from
                                << " to " << to;
                            (expected ? passed : met) += 1;
                        }
                    }
    EXPECT_GT(met, 0);
    EXPECT_GT(passed, 0);
}

// Boxes of centres a hair either side of `reach` apart, along either axis,
// near the origin and far from it: when they are found far apart, the
// nearest centres they may hold are further than `reach` as `apart`'s first
// test works it out; when they are clearly so, they are found far apart.
TEST(FlightApart, FarApartBoxesHoldNoCentresWithinReach) {
    const float reach = 2 * FlingPlanner::kReach + 0.1f;
    for (float at : {0.3f, 7.0f, 40.0f})
        for (bool alongX : {true, false})
            for (float offset : {-1e-3f, -1e-6f, 0.0f, 1e-6f, 1e-4f, 9e-4f, 1.1e-3f, 2e-3f}) {
                const b2Vec2 corner(at, at - 2);
                const b2Vec2 size(0.7f, 1.3f);
                const b2Vec2 shift = alongX ? b2Vec2(size.x + reach + offset, 0.4f)
                                            : b2Vec2(-0.2f, size.y + reach + offset);
                const b2AABB a{corner, corner + size}, b{corner + shift, corner + shift + size};
                // The nearest centres the boxes may hold.
                const b2Vec2 nearA = alongX ? b2Vec2(a.upperBound.x, b.lowerBound.y)
                                            : b2Vec2(a.lowerBound.x, a.upperBound.y);
                const b2Vec2 nearB = alongX ? b.lowerBound : b2Vec2(a.lowerBound.x, b.lowerBound.y);
                const std::string where =
                    std::to_string(at) + (alongX ? " x " : " y ") + std::to_string(offset);
                for (bool swapped : {false, true}) {
                    const bool far = swapped ? FlightSweep::farApart(b, a, reach)
                                             : FlightSweep::farApart(a, b, reach);
                    if (far) {
                        EXPECT_GT(b2Distance(nearA, nearB), reach) << where;
                    }
                    if (offset >= 2e-3f) {
                        EXPECT_TRUE(far) << where;
                    } else if (offset <= 0) {
                        EXPECT_FALSE(far) << where;
                    }
                }
            }
}

// Boxes made for other states than the flight has now are not trusted: a
// flight moved next to the other after its boxes were made is still seen.
TEST(FlightApart, KeepApartLooksAtEveryStepWithoutBoxesForTheStates) {
    Flight a = line({0, 0}, {0.1f, 0}, 0, 20);
    Flight b = line({0, 30}, {0.1f, 0}, 0, 20);
    const FlightPath pa{a.states, a.sweep, 0, a.states.size()};
    const FlightPath pb{b.states, b.sweep, 0, b.states.size()};
    EXPECT_TRUE(FlingPlanner::keepApart(pa, pb, 0, 19, 0.1f));
    b.states.push_back({a.states[19].position, 0});
    b.states[19] = {a.states[19].position + b2Vec2(0.5f, 0), 0};
    EXPECT_FALSE(FlingPlanner::keepApart(pa, {b.states, b.sweep, 0, b.states.size()}, 0, 19, 0.1f));
    // The end of a path is where its states stop counting, boxes or not.
    EXPECT_TRUE(FlingPlanner::keepApart(pa, {b.states, b.sweep, 0, 19}, 0, 19, 0.1f));
}
