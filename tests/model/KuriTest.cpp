/*
 * Checks one chestnut on its own: how it is born, ripens, is flicked or dropped, and starts over.
 * Its birth is drawn from a seeded source, so tests override the fields they depend on. A body
 * comes from createBody, is set going by move or fall, and is destroyed by restart. The world is
 * never stepped, so velocities are read just as they were set, before gravity acts.
 */
#include "Model/Kuri.h"

#include "SeededDraws.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

/// One chestnut hanging at (150, 300) in a world with the play's gravity.
class KuriTest : public testing::Test {
protected:
    void SetUp() override {
        SeededDraws::seed(3);
        kuri.born(&SeededDraws::next);
    }
    /// A ripe normal chestnut (or `stage`), as if it had grown there.
    void ripeAt(int stage) {
        // Birth may have drawn any of these kinds, so all three are cleared. Release flags and
        // ticks are left alone; tests that reuse the chestnut reset them.
        kuri.isDummy = kuri.isRare = kuri.isSilver = false;
        kuri.stage = stage;
    }
    void ripen(int times = 1) {
        for (int i = 0; i < times; ++i)
            kuri.ripen(&SeededDraws::next);
    }

    b2World world{b2Vec2(0, PlayRules::kGravity)};
    Kuri kuri{{150, 300}, true};
};

} // namespace

// The sideways 10 m/s loses one for each whole 9 degrees either way from 0: 135 is 15 steps,
// giving 10 - 15 = -5, and -30 is 3 whole steps, giving 7. The upward 4 is dropped for angles
// below 0.
TEST_F(KuriTest, FlickVelocityFollowsTheAngle) {
    struct Case {
        double angle;
        b2Vec2 velocity;
    } cases[] = {{45, {5, 4}}, {-30, {7, 0}}, {135, {-5, 4}}, {200, {-12, 4}},
                 {0, {10, 4}}, {90, {0, 4}},  {-90, {0, 0}},  {8.9, {10, 4}}};
    for (const auto& c : cases) {
        ripeAt(2);
        kuri.isReleased = kuri.isFlung = false;
        kuri.createBody(world);
        EXPECT_TRUE(kuri.move(c.angle));
        ASSERT_NE(kuri.body, nullptr);
        EXPECT_EQ(kuri.body->GetLinearVelocity(), c.velocity) << c.angle;
        EXPECT_TRUE(kuri.body->IsAwake()) << c.angle;
        EXPECT_TRUE(kuri.isReleased && kuri.isFlung) << c.angle;
        kuri.restart(world, true, &SeededDraws::next);
    }
}

// Stage decides only for real chestnuts; a dummy flicks even at stage 0 or 1. A refused move must
// leave the flags unset and the body asleep.
TEST_F(KuriTest, OnlyRipeOverRipeOrDummyChestnutsCanBeFlicked) {
    struct Case {
        int stage;
        bool dummy;
        bool flicked;
    } cases[] = {{0, false, false}, {1, false, false}, {2, false, true},
                 {3, false, true},  {0, true, true},   {1, true, true}};
    for (const auto& c : cases) {
        ripeAt(c.stage);
        kuri.isDummy = c.dummy;
        kuri.isReleased = kuri.isFlung = false;
        kuri.createBody(world);
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " dummy " << c.dummy);
        EXPECT_EQ(kuri.move(45), c.flicked);
        EXPECT_EQ(kuri.isReleased, c.flicked);
        EXPECT_EQ(kuri.isFlung, c.flicked);
        EXPECT_EQ(kuri.body->IsAwake(), c.flicked);
        kuri.restart(world, true, &SeededDraws::next);
    }
}

TEST_F(KuriTest, FallLetsGoOnlyOnce) {
    ripeAt(1);
    kuri.createBody(world);
    EXPECT_FALSE(kuri.body->IsAwake()) << "a new body waits asleep";
    EXPECT_TRUE(kuri.fall());
    EXPECT_TRUE(kuri.isReleased);
    EXPECT_TRUE(kuri.body->IsAwake());

    // Put back to sleep so that a second fall that acted would show up as a body woken again.
    kuri.body->SetAwake(false);
    EXPECT_FALSE(kuri.fall());
    EXPECT_FALSE(kuri.body->IsAwake());
}

TEST_F(KuriTest, RipensYoungThenRipeThenStaysOverRipe) {
    kuri.isDummy = kuri.isRare = kuri.isSilver = false;
    ASSERT_TRUE(kuri.endPopIn());
    ASSERT_EQ(kuri.stage, 1);
    ripen(20);
    EXPECT_EQ(kuri.stage, 1) << "young for 21 ticks";
    EXPECT_TRUE(kuri.ripen(&SeededDraws::next));
    EXPECT_EQ(kuri.stage, 2);
    EXPECT_GE(kuri.ripenTiming, 128);
    EXPECT_LE(kuri.ripenTiming, 147);

    // The ripe span counts from the change to stage 2, not from birth: with a timing of 130, 130
    // ticks keep it ripe and the 131st makes it over-ripe.
    ripen(kuri.ripenTiming);
    EXPECT_EQ(kuri.stage, 2);
    ripen();
    EXPECT_EQ(kuri.stage, 3);

    // From here on only the ticks go up.
    int ticks = kuri.ripenTicks;
    for (int i = 0; i < 400; ++i)
        EXPECT_FALSE(kuri.ripen(&SeededDraws::next));
    EXPECT_EQ(kuri.stage, 3);
    EXPECT_EQ(kuri.ripenTicks, ticks + 400);
}

TEST_F(KuriTest, ADummyStaysAsItIsBornAfterItsPopIn) {
    kuri.isDummy = true;
    EXPECT_FALSE(kuri.endPopIn()) << "its look does not change";
    EXPECT_EQ(kuri.stage, 0);
}

TEST_F(KuriTest, NothingRipensWhileDummyPoppingInOrReleased) {
    struct Case {
        int stage;
        bool dummy;
        bool released;
    } cases[] = {{1, true, false}, {0, false, false}, {1, false, true}, {2, false, true}};
    for (const auto& c : cases) {
        ripeAt(c.stage);
        kuri.isDummy = c.dummy;
        kuri.isReleased = c.released;
        kuri.ripenTicks = 0;
        // A growing chestnut goes from young to over-ripe in at most 21 + 148 = 169 ticks, so 1000
        // would show any ripening.
        ripen(1000);
        EXPECT_EQ(kuri.stage, c.stage) << c.stage << c.dummy << c.released;
        EXPECT_EQ(kuri.ripenTicks, 0) << c.stage << c.dummy << c.released;
    }
}

TEST_F(KuriTest, RestartDestroysTheBodyAndGrowsAgain) {
    ripeAt(3);
    kuri.createBody(world);
    kuri.move(10);
    ASSERT_EQ(world.GetBodyCount(), 1);
    kuri.restart(world, false, &SeededDraws::next);
    EXPECT_EQ(world.GetBodyCount(), 0);
    EXPECT_EQ(kuri.body, nullptr);
    EXPECT_FALSE(kuri.isReleased);
    EXPECT_FALSE(kuri.rareAllowed);
    EXPECT_EQ(kuri.stage, 0);
    EXPECT_EQ(kuri.ripenTicks, 0);
    EXPECT_LE(std::abs(kuri.offsetX), 9);
    EXPECT_LE(std::abs(kuri.offsetY), 9);
    EXPECT_EQ(kuri.hangPoint(), engine::Vec2(150 + kuri.offsetX, 300 + kuri.offsetY));
    EXPECT_EQ(kuri.bodyPosition(), b2Vec2(0, 0)) << "no body, nothing landed";
}

TEST_F(KuriTest, TheBodyStartsInTheMiddleOfTheHangingPicture) {
    kuri.createBody(world);
    const engine::Vec2 hang = kuri.hangPoint();
    EXPECT_FLOAT_EQ(kuri.bodyPosition().x, hang.x / PTM_RATIO);
    // Heights grow upward and the 70-high picture hangs by its top, so its middle is 35 below: an
    // unshifted hang point of (150, 300) puts the body at (150, 265) before scaling to metres.
    EXPECT_FLOAT_EQ(kuri.bodyPosition().y, (hang.y - 35) / PTM_RATIO);
}

// Births drawn with a seeded source, against the odds: dummy 1/10, rare
// 9/2000 and silver 1791/120000 when rare births are allowed, no rare and
// silver 3/200 when they are not.
TEST_F(KuriTest, BirthsFollowTheOdds) {
    struct Case {
        bool rareAllowed;
        // The odds fit draws made in turn: 1/10 dummy, then 1/200 rare, then 1/60 silver, so
        // silver is 9/10 x 199/200 x 1/60 = 1791/120000, or 9/10 x 1/60 = 3/200 with rare left
        // out.
        double rare, silver;
    } cases[] = {{true, 9.0 / 2000, 1791.0 / 120000}, {false, 0, 3.0 / 200}};
    // Enough births to make the margins about four standard deviations or wider: 4000 dummies are
    // expected with a deviation near 60, and 240 either way is allowed.
    const int n = 40000;
    for (const auto& c : cases) {
        int dummies = 0, rares = 0, silvers = 0, both = 0;
        kuri.rareAllowed = c.rareAllowed;
        for (int i = 0; i < n; ++i) {
            kuri.born(&SeededDraws::next);
            dummies += kuri.isDummy;
            rares += kuri.isRare;
            silvers += kuri.isSilver;
            both += kuri.isDummy + kuri.isRare + kuri.isSilver > 1;
            EXPECT_GE(kuri.dummyPicture, 0);
            EXPECT_LE(kuri.dummyPicture, 5);
        }
        EXPECT_EQ(both, 0);
        EXPECT_NEAR(dummies / double(n), 0.1, 0.006);
        EXPECT_NEAR(rares / double(n), c.rare, 0.0015);
        EXPECT_NEAR(silvers / double(n), c.silver, 0.003);
    }
}
