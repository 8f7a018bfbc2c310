#include "Model/PlayRules.h"

#include <ctime>
#include <gtest/gtest.h>

// The velocity of a fling by its angle, as the chestnut's rules state it:
// whole 9-degree steps from 10 m/s, and 4 m/s upward unless aimed below the
// horizon.
TEST(PlayRules, FlingVelocityFollowsTheAngle) {
    struct Case {
        double angle;
        float vx, vy;
    } cases[] = {{0, 10, 4},     {8.99, 10, 4}, {9, 9, 4},     {45, 5, 4},    {90, 0, 4},
                 {98.9, 0, 4},   {135, -5, 4},  {180, -10, 4}, {200, -12, 4}, {-0.5, 10, 0},
                 {-8.99, 10, 0}, {-9, 9, 0},    {-30, 7, 0},   {-90, 0, 0},   {-179, -9, 0}};
    for (const Case& c : cases) {
        b2Vec2 v = PlayRules::flingVelocity(c.angle);
        EXPECT_EQ(v.x, c.vx) << c.angle;
        EXPECT_EQ(v.y, c.vy) << c.angle;
    }
}

// A drag's angle comes from whole design units: what is left of a unit is
// dropped before the angle is taken, and a drag shorter than a unit is a
// fling to the right.
TEST(PlayRules, DragAngleCountsWholeUnits) {
    struct Case {
        engine::Vec2 from, to;
        double angle;
    } cases[] = {
        {{100, 100}, {140, 100}, 0},        {{100, 100}, {100, 140}, 90},
        {{100, 100}, {100, 60}, -90},       {{100, 100}, {60, 100}, 180},
        {{100, 100}, {130, 130}, 45},       {{100.9f, 100}, {101.8f, 100.9f}, 0},
        {{100, 100}, {100.5f, 99.5f}, 0},   {{100, 100}, {139.9f, 100.99f}, 0},
        {{100.2f, 100}, {100.1f, 101}, 90},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PlayRules::dragAngle(c.from, c.to), c.angle, 1e-9)
            << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
}

// Catch windows exclude their edges; the large basket's is wider on both sides.
TEST(PlayRules, CatchWindowsExcludeTheirEdges) {
    struct Case {
        bool large;
        float x;
        bool caught;
    } cases[] = {{false, 2.0f, false}, {false, 2.001f, true}, {false, 3.999f, true},
                 {false, 4.0f, false}, {false, 1.8f, false},  {true, 1.68f, false},
                 {true, 1.681f, true}, {true, 4.319f, true},  {true, 4.32f, false},
                 {true, 1.8f, true},   {true, 4.2f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayRules::isCaught(PlayRules::basket(c.large), c.x), c.caught)
            << (c.large ? "large " : "normal ") << c.x;
}

// The hit box is the chestnut's 70 x 70 picture hanging from its top
// centre, edges included.
TEST(PlayRules, HitBoxHangsBelowTheHangingPoint) {
    const engine::Vec2 hang{150, 300};
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {{150, 265, true},     {115, 300, true},     {185, 230, true},
                 {114.9f, 265, false}, {185.1f, 265, false}, {150, 300.1f, false},
                 {150, 229.9f, false}, {150, 335, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayRules::inHitBox(hang, {c.x, c.y}), c.inside) << c.x << ", " << c.y;
}

TEST(PlayRules, BodyStartsInTheMiddleOfThePicture) {
    b2Vec2 start = PlayRules::bodyStart({114, 149});
    EXPECT_FLOAT_EQ(start.x, 2.0f);
    EXPECT_FLOAT_EQ(start.y, 2.0f);
}

TEST(PlayRules, QuotaRisesByTwoThousandUpTo23000) {
    int quota = PlayRules::kFirstQuota;
    std::vector<int> quotas;
    for (int month = 0; month < 13; ++month)
        quotas.push_back(quota = PlayRules::nextQuota(quota));
    EXPECT_EQ(quotas, (std::vector<int>{4000, 6000, 8000, 10000, 12000, 14000, 16000, 18000, 20000,
                                        22000, 23000, 23000, 23000}));
}

// Against the calendar itself: stepping frames as the frame step does (a day
// every 31 frames, the next day from the C library's calendar) reaches the
// frame that ends the month after exactly framesToMonthEnd steps, from any
// day and any frame of it.
TEST(PlayRules, FramesToMonthEndMatchTheCalendar) {
    for (int year : {2027, 2028}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day : {1, 15, 28}) {
                for (int dayFrames : {0, 17, 30}) {
                    std::tm date{};
                    date.tm_year = year - 1900;
                    date.tm_mon = month - 1;
                    date.tm_mday = day;
                    date.tm_hour = 12;
                    date.tm_isdst = -1;
                    std::mktime(&date);
                    const int predicted = PlayRules::framesToMonthEnd(date, dayFrames);
                    int steps = 0, frames = dayFrames;
                    for (;; ++steps) {
                        if (++frames < PlayRules::kFramesPerDay) continue;
                        frames = 0;
                        std::tm next = PlayRules::nextGameDay(date);
                        if (next.tm_mon != date.tm_mon) break;
                        date = next;
                    }
                    EXPECT_EQ(predicted, steps)
                        << year << "-" << month << "-" << day << " frame " << dayFrames;
                }
            }
        }
    }
}
