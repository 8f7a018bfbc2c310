/*
 * Plays the fall screen and checks what a catch or a miss does to the tally, combo, sounds, speech
 * lines and later births. Some tests queue touches and let the physics world carry the chestnut.
 * Others call land, which flings a chestnut and puts its body below the ground at a chosen x, so
 * that the next frames judge it. The opening has to run first, because the chestnuts appear only
 * when play begins. For sounds, a test notes how many were heard before an action and then reads
 * the ids that follow.
 */
#include "FallLayerFixture.h"

#include <gtest/gtest.h>

namespace {

class FallLayerCatch : public FallLayerFixture {
protected:
    /// Play has begun and all eight chestnuts hang on the tree.
    FallLayer* fullTree() {
        FallLayer* play = launchAndPlay();
        // Play begins with one chestnut on the tree; these 240 frames give the other seven time to
        // appear.
        frames(8 * 30);
        return play;
    }
    /// The chestnut hanging from spot (x, y) of the table.
    static KuriSprite* atSpot(FallLayer* play, int x, int y) {
        // A chestnut's base position is its table spot plus 35 on both axes: (113, 264) becomes
        // (148, 299). The result is null if nothing hangs there, so callers check it.
        for (KuriSprite* kuri : chestnuts(play))
            if (kuri->state().basePos == engine::Vec2(x + 35, y + 35)) return kuri;
        return nullptr;
    }
    /// The combo backgrounds on show, by entry.
    static std::vector<int> shownBackgrounds(FallLayer* play) {
        // Returns a list and not a single index, so a comparison also fails when two backgrounds
        // show at once.
        std::vector<int> shown;
        for (int i = 0; i < 7; ++i)
            if (sprite(play, "comboBackground" + std::to_string(i))->isVisible())
                shown.push_back(i);
        return shown;
    }
};

} // namespace

// Through real touches and the physics world: straight down from the spot
// above the basket is a catch, a tap on the right-hand spot flies off to
// the right and misses.
TEST_F(FallLayerCatch, FlingsFlyThroughTheWorldIntoTheBasketOrPastIt) {
    FallLayer* play = fullTree();
    KuriSprite* above = atSpot(play, 113, 264);
    KuriSprite* right = atSpot(play, 254, 293);
    ASSERT_TRUE(above && right);
    // Births are random, so both chestnuts are set to ripe normal ones. Their ripening is also put
    // off far enough that the second cannot change while the first one falls.
    make(above, Kind::Normal);
    make(right, Kind::Normal);

    size_t heard = playSounds().size();
    engine::Vec2 p = onTree(above);
    drag(p, p - engine::Vec2(0, 40));
    ASSERT_TRUE(above->state().isReleased);
    // Straight down (angle -90): no speed of its own, one physics step of gravity.
    EXPECT_EQ(above->physicsSprite->getBody()->GetLinearVelocity().x, 0);
    // One step of 1/60 s under a gravity of 23 gives about 0.383 downward.
    EXPECT_NEAR(above->physicsSprite->getBody()->GetLinearVelocity().y, -23.0 / 60, 1e-4);
    std::vector<int> fling = soundIdsAfter(heard);
    ASSERT_EQ(fling.size(), 1u);
    // The fling sound may be any of three ids, so the check takes the range.
    EXPECT_TRUE(fling[0] >= 17 && fling[0] <= 19) << fling[0];
    // The physics sprite goes away once the chestnut has been judged and regrown. The limit of 120
    // frames turns a chestnut that never lands into a failure instead of an endless loop.
    for (int i = 0; i < 120 && above->physicsSprite; ++i)
        frames(1);
    ASSERT_EQ(above->physicsSprite, nullptr) << "landed and regrown";
    EXPECT_EQ(play->model()->combo(), 1);
    EXPECT_EQ(tally().total.normalCount, 1);
    EXPECT_EQ(tally().getResultForMonth(3).price, 500);
    EXPECT_EQ(above->state().stage, 0) << "a new birth on the same spot";
    EXPECT_EQ(above->state().basePos, engine::Vec2(148, 299));

    // A tap has no drag direction and counts as angle 0, which launches at 10 sideways and 4 up.
    // After one step of gravity about 3.617 of the upward speed is left.
    tap(onTree(right));
    ASSERT_TRUE(right->state().isReleased);
    EXPECT_EQ(right->physicsSprite->getBody()->GetLinearVelocity().x, 10) << "angle 0";
    EXPECT_NEAR(right->physicsSprite->getBody()->GetLinearVelocity().y, 4 - 23.0 / 60, 1e-4);
    for (int i = 0; i < 200 && right->physicsSprite; ++i)
        frames(1);
    ASSERT_EQ(right->physicsSprite, nullptr);
    EXPECT_EQ(play->model()->combo(), 0) << "a miss ends the combo";
    EXPECT_EQ(tally().total.normalCount, 1);
}

TEST_F(FallLayerCatch, OnlyBodiesStrictlyInsideTheWindowAreCaught) {
    // The window is open at both ends: 2 to 4 for the normal basket, and about 1.68 to 4.32 for
    // the large one. So x = 2.0 misses the first but lands in the second.
    struct Case {
        bool large;
        float x;
        bool caught;
    } cases[] = {{false, 2.0f, false}, {false, 2.01f, true}, {false, 3.99f, true},
                 {false, 4.0f, false}, {false, 1.8f, false}, {true, 1.68f, false},
                 {true, 1.69f, true},  {true, 4.31f, true},  {true, 4.32f, false},
                 {true, 2.0f, true}};
    launch();
    for (const auto& c : cases) {
        // Set before showFall, so that the new play screen starts with this basket. Each new
        // screen also has a fresh tally, which is why the count below is 0 or 1 and does not add
        // up over the cases.
        app->session().isLargeBasket = c.large;
        app->showFall();
        frames(1);
        // The screen must be fetched again for each case, since the pointer from the last one
        // belongs to a screen that has been replaced.
        FallLayer* play = layer();
        frames(kOpeningFrames);
        ASSERT_GT(play->chestnutCount(), 0u);
        ASSERT_TRUE(land(play, chestnutAt(play, 0), Kind::Normal, c.x));
        EXPECT_EQ(tally().total.normalCount, c.caught ? 1 : 0)
            << (c.large ? "large " : "normal ") << c.x;
    }
}

TEST_F(FallLayerCatch, ComboBandsSoundShowAndPulse) {
    FallLayer* play = fullTree();
    // The money passes the quota on the way; its sound is not one of a catch.
    auto catchSoundsAfter = [this](size_t heard) {
        std::vector<int> ids = soundIdsAfter(heard);
        std::erase(ids, 2);
        return ids;
    };
    KuriSprite* kuri = chestnutAt(play, 0);
    // Here effect is a sound id, background is an entry or -1 for none, and pulse is the peak
    // scale. Combo 12 falls in the band 10 to 14: sound 11, background 1, peak 1.2. The bands must
    // follow each other without a gap, because each landing raises the combo by exactly one.
    struct Band {
        int from, to, effect, background;
        float pulse;
    } bands[] = {{1, 1, 7, -1, 1},      {2, 2, 7, 0, 0.8f},    {3, 5, 8, 0, 0.8f},
                 {6, 7, 9, 0, 0.8f},    {8, 9, 10, 0, 0.8f},   {10, 14, 11, 1, 1.2f},
                 {15, 19, 12, 1, 1.2f}, {20, 29, 12, 2, 1.4f}, {30, 39, 12, 3, 1.6f},
                 {40, 49, 12, 4, 1.8f}, {50, 99, 12, 5, 2.0f}, {100, 102, 12, 6, 2.0f}};
    for (const Band& band : bands) {
        for (int combo = band.from; combo <= band.to; ++combo) {
            size_t heard = playSounds().size();
            ASSERT_TRUE(land(play, kuri, Kind::Normal, 3));
            SCOPED_TRACE(testing::Message() << "combo " << combo);
            ASSERT_EQ(play->model()->combo(), combo);
            // The band's effect comes first, then 16. No fling sound is mixed in, as land does not
            // go through a touch.
            EXPECT_EQ(catchSoundsAfter(heard), (std::vector<int>{band.effect, 16}));
            if (band.background < 0) {
                EXPECT_FALSE(named(play, "comboNode")->isVisible());
                EXPECT_EQ(label(play, "comboLabel")->string(), "");
                continue;
            }
            EXPECT_TRUE(named(play, "comboNode")->isVisible());
            EXPECT_EQ(label(play, "comboLabel")->string(), std::to_string(combo));
            EXPECT_EQ(shownBackgrounds(play), std::vector<int>{band.background});
            // Measured only on the first combo of a band; 12 frames are the 0.2 s at 60 frames a
            // second.
            if (combo == band.from) {
                // The pulse peaks 0.2 s after the catch.
                frames(12);
                EXPECT_NEAR(named(play, "comboNode")->scale(), band.pulse, 1e-4);
            }
        }
    }
    // Entry and picture numbers part here: entry 6, shown from combo 100, uses the picture
    // numbered 5.
    EXPECT_EQ(pictureOf(sprite(play, "comboBackground6")), "res/play/bg_combo_5@2x.png");
    EXPECT_EQ(tally().total.normalCount, 102);
}

TEST_F(FallLayerCatch, CaughtDummyCostsAThousandAndEndsTheCombo) {
    FallLayer* play = launchAndPlay();
    KuriSprite* kuri = chestnutAt(play, 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(land(play, kuri, Kind::Normal, 3));
    ASSERT_EQ(play->model()->combo(), 5);
    // A dummy that misses changes nothing.
    ASSERT_TRUE(land(play, kuri, Kind::Dummy, 1));
    EXPECT_EQ(play->model()->combo(), 5);
    EXPECT_EQ(tally().total.dummyCount, 0);

    size_t heard = playSounds().size();
    ASSERT_TRUE(land(play, kuri, Kind::Dummy, 3));
    // Sound 4 takes the place of the combo effect.
    EXPECT_EQ(soundIdsAfter(heard), (std::vector<int>{4, 16}));
    EXPECT_EQ(play->model()->combo(), 0);
    EXPECT_FALSE(named(play, "comboNode")->isVisible());
    EXPECT_EQ(label(play, "comboLabel")->string(), "");
    EXPECT_EQ(tally().total.dummyCount, 1);
    // Five normal catches earn 2500, and the dummy brings that down to 1500.
    EXPECT_EQ(tally().getResultForMonth(3).price, 5 * 500 - 1000);
    EXPECT_TRUE(play->isSerifActive(1));

    // The next catch starts from one again; a missed real chestnut ends it.
    ASSERT_TRUE(land(play, kuri, Kind::Silver, 3));
    EXPECT_EQ(play->model()->combo(), 1);
    EXPECT_EQ(tally().getResultForMonth(3).price, 5 * 500 - 1000 + 1000);
    // x = 5 lies beyond the right edge of the window, as x = 1 above lies before the left one.
    ASSERT_TRUE(land(play, kuri, Kind::Normal, 5));
    EXPECT_EQ(play->model()->combo(), 0);
}

TEST_F(FallLayerCatch, SpeechLinesShowThirtyFramesWithTheAngryTree) {
    FallLayer* play = launchAndPlay();
    KuriSprite* kuri = chestnutAt(play, 0);
    size_t heard = playSounds().size();
    ASSERT_TRUE(land(play, kuri, Kind::OverRipe, 3));
    // An over-ripe chestnut still counts as a catch: its own sound 5 is followed by 7, the effect
    // for a combo of one.
    EXPECT_EQ(soundIdsAfter(heard), (std::vector<int>{5, 7, 16}));
    EXPECT_EQ(tally().total.missCount, 1);
    int shown = 0, angry = 0;
    // Each pass samples before it steps, so the first one sees the state that land left behind.
    // Forty passes leave ten after the line has gone, which shows that it does not stay longer.
    for (int i = 0; i < 40; ++i) {
        shown += sprite(play, "serif0")->isVisible();
        angry += sprite(play, "treeAngry")->isVisible() && !sprite(play, "treeNormal")->isVisible();
        frames(1);
    }
    EXPECT_EQ(shown, 30);
    EXPECT_EQ(angry, 30);
    EXPECT_FALSE(sprite(play, "treeAngry")->isVisible());
    EXPECT_TRUE(sprite(play, "treeNormal")->isVisible());

    // A rare catch takes the right-hand line from a dummy's; a dummy caught
    // while it shows does not take it back.
    ASSERT_TRUE(land(play, kuri, Kind::Dummy, 3));
    ASSERT_TRUE(play->isSerifActive(1));
    heard = playSounds().size();
    ASSERT_TRUE(land(play, kuri, Kind::Rare, 3));
    // The dummy just before ended the combo, so the rare catch is again a combo of one and sounds
    // 7.
    EXPECT_EQ(soundIdsAfter(heard), (std::vector<int>{6, 7, 16}));
    EXPECT_FALSE(play->isSerifActive(1));
    EXPECT_TRUE(play->isSerifActive(2));
    EXPECT_TRUE(sprite(play, "serif2")->isVisible());
    EXPECT_FALSE(sprite(play, "serif1")->isVisible());
    ASSERT_TRUE(land(play, kuri, Kind::Dummy, 3));
    EXPECT_FALSE(play->isSerifActive(1));
    EXPECT_EQ(tally().total.rareCount, 1);
}

TEST_F(FallLayerCatch, RareCatchStopsRareBirthsForTheRestOfThePlay) {
    FallLayer* play = launchAndPlay();
    ASSERT_EQ(play->chestnutCount(), 1u);
    EXPECT_TRUE(chestnutAt(play, 0)->state().rareAllowed);
    ASSERT_TRUE(land(play, chestnutAt(play, 0), Kind::Rare, 3));
    EXPECT_FALSE(play->model()->canSpawnRare());
    // The permission is kept in each chestnut as well as in the model. land returns after the
    // regrowth, so this already reads the new birth.
    EXPECT_FALSE(chestnutAt(play, 0)->state().rareAllowed) << "regrown without rare births";
    frames(8 * 30);
    ASSERT_EQ(play->chestnutCount(), 8u);
    for (KuriSprite* kuri : chestnuts(play))
        EXPECT_FALSE(kuri->state().rareAllowed);
    // Hundreds of regrowths later, still none is rare.
    for (int i = 0; i < 300; ++i) {
        KuriSprite* kuri = chestnutAt(play, static_cast<size_t>(i % 8));
        ASSERT_TRUE(land(play, kuri, Kind::Normal, 1));
        // land sets isRare to false itself, but the chestnut has regrown by the time it returns,
        // so the value read here comes from the new birth.
        EXPECT_FALSE(kuri->state().isRare);
    }
}

TEST_F(FallLayerCatch, OnlyRipeOverRipeAndDummyChestnutsArePicked) {
    FallLayer* play = fullTree();
    KuriSprite* kuri = chestnutAt(play, 3);
    struct Case {
        int stage;
        bool dummy;
        bool picked;
    } cases[] = {
        {0, false, false}, {1, false, false}, {2, false, true}, {3, false, true}, {0, true, true}};
    for (const auto& c : cases) {
        // The other chestnuts are put at stage 1, which cannot be picked, so a neighbour under the
        // same point cannot take the touch.
        for (KuriSprite* k : chestnuts(play)) {
            make(k, Kind::Normal);
            k->state().stage = 1;
        }
        make(kuri, Kind::Normal);
        kuri->state().stage = c.stage;
        kuri->state().isDummy = c.dummy;
        // Press and lift go into separate frames, because the selection can be seen only between
        // them.
        touches().queueBegan(0, onTree(kuri));
        frames(1);
        EXPECT_EQ(play->model()->selectedIndex(), c.picked ? 3 : -1) << c.stage << c.dummy;
        touches().queueEnded(0, onTree(kuri));
        frames(1);
        EXPECT_EQ(kuri->state().isReleased, c.picked) << c.stage << c.dummy;
        if (kuri->state().isReleased) {
            // A flung chestnut has to land and regrow before the next case can find it hanging on
            // the tree.
            ASSERT_TRUE(land(play, kuri, Kind::Normal, 1));
        }
    }
}

TEST_F(FallLayerCatch, ASecondFingerLiftedAfterAFlingFlingsNothing) {
    FallLayer* play = fullTree();
    KuriSprite* kuri = chestnutAt(play, 2);
    make(kuri, Kind::Normal);
    size_t heard = playSounds().size();
    touches().queueBegan(1, {5, 5});
    frames(1);
    touches().queueBegan(0, onTree(kuri));
    frames(1);
    touches().queueEnded(0, onTree(kuri));
    frames(1);
    ASSERT_TRUE(kuri->state().isReleased);
    // Kept for comparison: a second fling would give the chestnut another body, and the pointer
    // would differ.
    b2Body* body = kuri->physicsSprite->getBody();
    touches().queueEnded(1, {5, 5});
    frames(1);
    EXPECT_EQ(kuri->physicsSprite->getBody(), body) << "no second body";
    EXPECT_EQ(soundIdsAfter(heard).size(), 1u) << "one fling sound";
}

TEST_F(FallLayerCatch, TouchesDoNothingDuringAMonthEndOrAfterTheEnd) {
    FallLayer* play = fullTree();
    KuriSprite* kuri = chestnutAt(play, 1);
    // The list counts from zero, so index 2 is March, the month in which the play starts. This
    // money carries the play past the month end into April.
    tally().months[2].price = 2000;
    while (play->model()->isPlaying())
        frames(1);
    make(kuri, Kind::Normal);
    tap(onTree(kuri));
    EXPECT_EQ(play->model()->selectedIndex(), -1);
    EXPECT_FALSE(kuri->state().isReleased);

    // April has no money. A touch that begins in its last frame is taken,
    // then the month end drops it: lifting the finger flings nothing.
    while (!play->model()->isPlaying())
        frames(1);
    // Stops at the month's last frame, so the touch queued below begins in the very frame that
    // ends the play.
    while (play->framesToMonthEnd() > 0)
        frames(1);
    ASSERT_EQ(play->model()->gameDate().tm_mday, 30);
    make(kuri, Kind::Normal);
    touches().queueBegan(0, onTree(kuri));
    frames(1);
    ASSERT_TRUE(play->model()->isEnded());
    EXPECT_EQ(play->model()->selectedIndex(), -1);
    touches().queueEnded(0, onTree(kuri));
    frames(1);
    // A fling at angle 0 would show a sideways speed of 10.
    EXPECT_EQ(kuri->physicsSprite->getBody()->GetLinearVelocity().x, 0) << "dropped, not flung";
    EXPECT_FALSE(kuri->state().isFlung);

    // After the end every chestnut has dropped and none can be picked.
    for (KuriSprite* k : chestnuts(play)) {
        EXPECT_TRUE(k->state().isReleased);
        tap(onTree(k));
        EXPECT_EQ(play->model()->selectedIndex(), -1);
    }
}
