/*
 * Takes one chestnut through its life: birth, ripening, a flick or fall into the physics world,
 * and a restart. While it hangs, the tree sprite is shown; createPsp adds a physics sprite whose
 * body sleeps, move or fall wakes that body and swaps which sprite is visible, and restart
 * destroys the body and begins a new birth. The tests set the public state fields directly to
 * reach a stage without waiting for it, and call ripen by hand as the clock.
 */
#include "View/Play/KuriSprite.h"

#include "GameFixture.h"
#include "View/Play/PhysicsSprite.h"
#include "engine/platform/Random.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

namespace {

/// One chestnut hanging at (150, 300) in a world with the play screen's
/// gravity, its pictures from the built resources.
class KuriSpriteTest : public GameFixture {
protected:
    // The base set-up resets the director and removes its view, so the view and scale factor are
    // set after it. The seed comes before init, so that whatever init draws is the same in each
    // run. When the resources are absent the skip leaves kuri null, and the test body does not
    // run.
    void SetUp() override {
        GameFixture::SetUp();
        if (!haveResources()) GTEST_SKIP() << "resource pack not built";
        engine::Director::instance().setView(engine::View::create("test", {640, 960}));
        engine::Director::instance().setContentScaleFactor(2);
        engine::Random::seed(3);
        kuri = KuriSprite::create();
        kuri->init({150, 300}, true);
    }
    // The random source and the texture cache are shared by the whole process, so both are put
    // back here; otherwise seeded draws and loaded pictures would carry over into later tests.
    void TearDown() override {
        GameFixture::TearDown();
        engine::Random::useSystem();
        engine::TextureCache::instance().removeAllTextures();
    }
    /// A ripe normal chestnut (or `stage`), as if it had grown there.
    void ripeAt(int stage) {
        // Overrides the kind drawn at birth, so a test does not depend on chance. Only fields
        // change here; the picture stays as it was.
        kuri->isDummy = kuri->isRare = kuri->isSilver = false;
        kuri->stage = stage;
    }
    // Null before createPsp and again after restart, which drops the physics sprite.
    b2Body* body() const { return kuri->physicsSprite ? kuri->physicsSprite->getBody() : nullptr; }
    std::string picture() const { return kuri->batchNode->texture()->path(); }

    // Declared before kuri and so destroyed after it, because members go in reverse order. A test
    // may end with the chestnut's body still in this world.
    b2World world{b2Vec2(0, -23)};
    engine::RefPtr<KuriSprite> kuri;
};

} // namespace

// The expected values fit x = 10 minus the whole 9-degree steps in the size of the angle, and y =
// 4, or 0 for a negative angle. So 45 gives 10 - 5 = 5, 200 gives 10 - 22 = -12, -30 gives 10 - 3
// = 7 with y 0, and 8.9 has no whole step and gives 10.
TEST_F(KuriSpriteTest, FlickVelocityFollowsTheAngle) {
    struct Case {
        double angle;
        b2Vec2 velocity;
    } cases[] = {{45, {5, 4}}, {-30, {7, 0}}, {135, {-5, 4}}, {200, {-12, 4}},
                 {0, {10, 4}}, {90, {0, 4}},  {-90, {0, 0}},  {8.9, {10, 4}}};
    for (const auto& c : cases) {
        ripeAt(2);
        kuri->isReleased = kuri->isFlung = false;
        kuri->createPsp(&world);
        kuri->move(c.angle);
        ASSERT_NE(body(), nullptr);
        EXPECT_EQ(body()->GetLinearVelocity(), c.velocity) << c.angle;
        EXPECT_TRUE(body()->IsAwake()) << c.angle;
        EXPECT_TRUE(kuri->isReleased && kuri->isFlung) << c.angle;
        EXPECT_TRUE(kuri->physicsSprite->isVisible() && !kuri->treeSprite->isVisible()) << c.angle;
        kuri->restart(&world, true);
    }
}

TEST_F(KuriSpriteTest, OnlyRipeOverRipeOrDummyChestnutsCanBeFlicked) {
    struct Case {
        int stage;
        bool dummy;
        bool flicked;
    } cases[] = {{0, false, false}, {1, false, false}, {2, false, true},
                 {3, false, true},  {0, true, true},   {1, true, true}};
    for (const auto& c : cases) {
        ripeAt(c.stage);
        kuri->isDummy = c.dummy;
        kuri->isReleased = kuri->isFlung = false;
        kuri->treeSprite->setVisible(true);
        // The body is made in every case, so a refused flick shows as a body that is still asleep,
        // not as a missing one.
        kuri->createPsp(&world);
        kuri->move(45);
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " dummy " << c.dummy);
        EXPECT_EQ(kuri->isReleased, c.flicked);
        EXPECT_EQ(kuri->isFlung, c.flicked);
        EXPECT_EQ(kuri->treeSprite->isVisible(), !c.flicked);
        EXPECT_EQ(body()->IsAwake(), c.flicked);
        kuri->restart(&world, true);
    }
}

TEST_F(KuriSpriteTest, FallLetsGoOnlyOnce) {
    // Stage 1 is too young for move, but fall does not ask for ripeness.
    ripeAt(1);
    kuri->createPsp(&world);
    EXPECT_FALSE(body()->IsAwake()) << "a new body waits asleep";
    kuri->fall();
    EXPECT_TRUE(kuri->isReleased);
    EXPECT_TRUE(body()->IsAwake());
    EXPECT_TRUE(kuri->physicsSprite->isVisible());
    EXPECT_FALSE(kuri->treeSprite->isVisible());

    // Undoes the visible effects but leaves isReleased set, so a second fall that did anything
    // would show.
    body()->SetAwake(false);
    kuri->physicsSprite->setVisible(false);
    kuri->fall();
    EXPECT_FALSE(body()->IsAwake());
    EXPECT_FALSE(kuri->physicsSprite->isVisible());
}

TEST_F(KuriSpriteTest, RipensYoungThenRipeThenStaysOverRipe) {
    kuri->isDummy = kuri->isRare = kuri->isSilver = false;
    // Called by hand in place of waiting for the growing-in to end; it brings the chestnut to
    // stage 1, where ripening can start.
    kuri->endScale(kuri->treeSprite, nullptr);
    ASSERT_EQ(kuri->stage, 1);
    EXPECT_EQ(picture(), "res/play/kuri/1@2x.png");
    for (int i = 0; i < 20; ++i)
        kuri->ripen();
    EXPECT_EQ(kuri->stage, 1) << "young for 21 ticks";
    kuri->ripen();
    EXPECT_EQ(kuri->stage, 2);
    EXPECT_EQ(picture(), "res/play/kuri/2_normal@2x.png");
    // Both must change together, or the chestnut would change its look when the physics sprite
    // takes over from the tree sprite.
    EXPECT_EQ(kuri->treeSprite->texture(), kuri->batchNode->texture());
    EXPECT_GE(kuri->ripenTiming, 128);
    EXPECT_LE(kuri->ripenTiming, 147);

    // The change comes one call after ripenTiming is used up: with 128, calls 1 to 128 leave stage
    // 2 and the 129th gives stage 3.
    int ripe = kuri->ripenTiming + 1;
    for (int i = 1; i < ripe; ++i)
        kuri->ripen();
    EXPECT_EQ(kuri->stage, 2);
    kuri->ripen();
    EXPECT_EQ(kuri->stage, 3);
    engine::Texture* overRipe = kuri->batchNode->texture();
    EXPECT_EQ(overRipe->path(), "res/play/kuri/3@2x.png");

    // From here on only the ticks go up.
    int ticks = kuri->ripenTicks;
    for (int i = 0; i < 400; ++i)
        kuri->ripen();
    EXPECT_EQ(kuri->stage, 3);
    EXPECT_EQ(kuri->ripenTicks, ticks + 400);
    EXPECT_EQ(kuri->batchNode->texture(), overRipe);
    EXPECT_EQ(kuri->treeSprite->texture(), overRipe);
}

TEST_F(KuriSpriteTest, NothingRipensWhileDummyPoppingInOrReleased) {
    struct Case {
        int stage;
        bool dummy;
        bool released;
    } cases[] = {{1, true, false}, {0, false, false}, {1, false, true}, {2, false, true}};
    for (const auto& c : cases) {
        ripeAt(c.stage);
        kuri->isDummy = c.dummy;
        kuri->isReleased = c.released;
        kuri->ripenTicks = 0;
        // Far more calls than the longest wait, which is under 150. The ticks must stay at 0 too,
        // unlike an over-ripe chestnut, whose ticks go on counting.
        for (int i = 0; i < 1000; ++i)
            kuri->ripen();
        EXPECT_EQ(kuri->stage, c.stage) << c.stage << c.dummy << c.released;
        EXPECT_EQ(kuri->ripenTicks, 0) << c.stage << c.dummy << c.released;
    }
}

TEST_F(KuriSpriteTest, RestartDestroysTheBodyAndGrowsAgain) {
    ripeAt(3);
    kuri->createPsp(&world);
    kuri->move(10);
    ASSERT_EQ(world.GetBodyCount(), 1);
    kuri->restart(&world, false);
    EXPECT_EQ(world.GetBodyCount(), 0);
    EXPECT_EQ(kuri->physicsSprite, nullptr);
    EXPECT_TRUE(kuri->batchNode->children().empty());
    EXPECT_TRUE(kuri->treeSprite->isVisible());
    EXPECT_FALSE(kuri->isReleased);
    // Takes the value of restart's second argument.
    EXPECT_FALSE(kuri->rareAllowed);
    EXPECT_EQ(kuri->stage, 0);
    EXPECT_EQ(kuri->ripenTicks, 0);
    // A new birth shifts the chestnut by up to 9 each way, so it hangs between 141 and 159 across
    // and between 291 and 309 up.
    EXPECT_LE(std::abs(kuri->offsetX), 9);
    EXPECT_LE(std::abs(kuri->offsetY), 9);
    EXPECT_EQ(kuri->treeSprite->position(), engine::Vec2(150 + kuri->offsetX, 300 + kuri->offsetY));
}

// Births drawn with a seeded source, against the odds: dummy 1/10, rare
// 9/2000 and silver 1791/120000 when rare births are allowed, no rare and
// silver 3/200 when they are not.
TEST_F(KuriSpriteTest, BirthsFollowTheOdds) {
    // The figures fit draws made in turn: a dummy 1 in 10, then rare 1 in 200 of the rest, then
    // silver 1 in 60 of what is left. That gives 0.9 / 200 = 9/2000 and 0.9 * 0.995 / 60 =
    // 1791/120000, or 0.9 / 60 = 3/200 without the rare draw.
    struct Case {
        bool rareAllowed;
        double rare, silver;
    } cases[] = {{true, 9.0 / 2000, 1791.0 / 120000}, {false, 0, 3.0 / 200}};
    const int n = 40000;
    for (const auto& c : cases) {
        int dummies = 0, rares = 0, silvers = 0, both = 0;
        kuri->rareAllowed = c.rareAllowed;
        for (int i = 0; i < n; ++i) {
            kuri->createSp();
            dummies += kuri->isDummy;
            rares += kuri->isRare;
            silvers += kuri->isSilver;
            both += kuri->isDummy + kuri->isRare + kuri->isSilver > 1;
        }
        // Drops any actions the births started, since no frame is stepped here to finish them.
        engine::Director::instance().actionManager().reset();
        EXPECT_EQ(both, 0);
        // The tolerances are at least four standard deviations wide. For dummies that is sqrt(0.1
        // * 0.9 / 40000) = 0.0015 against 0.006.
        EXPECT_NEAR(dummies / double(n), 0.1, 0.006);
        EXPECT_NEAR(rares / double(n), c.rare, 0.0015);
        EXPECT_NEAR(silvers / double(n), c.silver, 0.003);
    }
}
