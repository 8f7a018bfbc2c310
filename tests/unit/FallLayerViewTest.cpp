#include "FallLayerFixture.h"
#include "engine/settings/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

using FallLayerView = FallLayerFixture;

} // namespace

// What the autoplay player reads: each chestnut where it hangs on screen,
// of its kind and worth, with its body once thrown.
TEST_F(FallLayerView, ChestnutsAreShownAsTheyHangAndFly) {
    FallLayer* play = launchAndPlay();
    frames(8 * 30);
    const PlayView& view = *play;
    ASSERT_EQ(view.chestnutCount(), 8u);
    struct Case {
        Kind kind;
        int value;
    } cases[] = {{Kind::Normal, 500},
                 {Kind::Silver, 1000},
                 {Kind::Rare, 2000},
                 {Kind::OverRipe, 100},
                 {Kind::Dummy, -1000}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        KuriSprite* kuri = chestnutAt(play, i);
        make(kuri, cases[i].kind);
        PlayChestnut seen = view.chestnut(i);
        SCOPED_TRACE(testing::Message() << "chestnut " << i);
        EXPECT_EQ(seen.hang, kuri->treeSprite->position());
        EXPECT_TRUE(seen.hanging);
        EXPECT_FALSE(seen.flung);
        EXPECT_FALSE(seen.body);
        EXPECT_EQ(seen.value, cases[i].value);
        EXPECT_EQ(seen.kind.dummy, cases[i].kind == Kind::Dummy);
    }

    // A drag straight up from the chestnut: its body starts where the rules say.
    KuriSprite* kuri = chestnutAt(play, 0);
    engine::Vec2 p = onTree(kuri);
    drag(p, p + engine::Vec2(0, 40));
    PlayChestnut flying = view.chestnut(0);
    EXPECT_FALSE(flying.hanging);
    EXPECT_TRUE(flying.flung);
    ASSERT_TRUE(flying.body);
    const b2Body* body = kuri->physicsSprite->getBody();
    EXPECT_EQ(flying.body->id, body);
    EXPECT_EQ(flying.body->position, body->GetPosition());
    EXPECT_EQ(flying.body->velocity, body->GetLinearVelocity());
    EXPECT_EQ(flying.body->velocity.x, 0) << "straight up";
    EXPECT_NEAR(flying.body->position.x, PlayRules::bodyStart(flying.hang).x, 1e-6);
}

// The clocks the player plans by: the month ends in the frame step
// framesToMonthEnd() names, and a landed chestnut is judged in the one
// framesToNextCheck() names.
TEST_F(FallLayerView, ClocksNameTheFramesOfTheMonthEndAndTheNextCheck) {
    FallLayer* play = launchAndPlay();
    frames(7);
    const PlayView& view = *play;
    const int toEnd = view.framesToMonthEnd();
    EXPECT_EQ(toEnd, 31 * 31 - 1 - 7);
    frames(toEnd);
    EXPECT_TRUE(play->model()->isPlaying());
    EXPECT_EQ(view.framesToMonthEnd(), 0);
    frames(1);
    EXPECT_FALSE(play->model()->isPlaying()) << "the month ended in the frame named";

    for (int phase = 0; phase < 2; ++phase) {
        app->showFall();
        frames(1);
        FallLayer* next = layer();
        frames(kOpeningFrames + phase);
        KuriSprite* kuri = chestnutAt(next, 0);
        make(kuri, Kind::Normal);
        fling(next, kuri, 0);
        kuri->physicsSprite->getBody()->SetTransform(b2Vec2(3, -1), 0);
        const int wait = next->framesToNextCheck();
        SCOPED_TRACE(testing::Message() << "phase " << phase << ", check in " << wait);
        frames(wait);
        EXPECT_NE(kuri->physicsSprite, nullptr) << "judged too early";
        frames(1);
        EXPECT_EQ(kuri->physicsSprite, nullptr) << "not judged in the frame named";
    }
}

// A month runs only while days pass: not during the opening, a pause or a
// month end; the how-to panel's OK button can be tapped while it is up.
TEST_F(FallLayerView, MonthRunsOnlyWhileDaysPassAndTheHowToButtonWhileItIsUp) {
    engine::SettingsStore::shared().setBool("init_play", false);
    FallLayer* play = launch();
    const PlayView& view = *play;
    frames(2);
    ASSERT_TRUE(view.howtoButton());
    EXPECT_EQ(*view.howtoButton(), engine::Vec2(160, 295));
    EXPECT_FALSE(view.isMonthRunning());
    tap(*view.howtoButton());
    EXPECT_FALSE(view.howtoButton()) << "the panel is gone";
    frames(kOpeningFrames - 1);
    EXPECT_FALSE(view.isMonthRunning()) << "the opening";
    frames(1);
    EXPECT_TRUE(view.isMonthRunning());
    EXPECT_EQ(view.month(), 3);
    EXPECT_EQ(view.quota(), 2000);
    EXPECT_FALSE(view.usesLargeBasket());

    tap({25, 72});
    EXPECT_FALSE(view.isMonthRunning()) << "paused";
    frames(30);
    tap({160, 480 - 288 - 55});
    frames(14);
    EXPECT_TRUE(view.isMonthRunning()) << "closed";

    tally().months[2].price = 2000;
    frames(1);
    EXPECT_EQ(view.monthMoney(), 2000);
    while (play->model()->isPlaying())
        frames(1);
    EXPECT_FALSE(view.isMonthRunning()) << "the month end";
    EXPECT_EQ(view.month(), 4);
    EXPECT_EQ(view.monthMoney(), 0);
    EXPECT_EQ(view.quota(), 4000);
}
