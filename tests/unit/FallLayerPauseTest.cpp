/*
 * Checks the pause popup and what happens to the play's two clocks around it. The nextFrame clock
 * moves the calendar, and onTimer drives the ripening. A tap on the pause button stops both and
 * lays the popup over the play, and its buttons then resume the play, start a new one or go back
 * to the title. Going to the background and returning touches only onTimer, so the two clocks can
 * be in different states, which the last test follows step by step.
 */
#include "FallLayerFixture.h"
#include "View/Play/PauseAlert.h"
#include "View/Top/TopScene.h"

#include <gtest/gtest.h>

namespace {

// Works the popup by screen taps, as a player would, so its layout and its hiding of the play
// below are tested as well.
class FallLayerPause : public FallLayerFixture {
protected:
    // Only answers after the opening and while a month is being played.
    static constexpr engine::Vec2 kPause{25, 72};
    // Centres of the popup's buttons, from their frames (y from the top).
    static constexpr engine::Vec2 kRetry{160, 480 - 68 - 55};
    // A button's centre is 55 below its top edge, and screen y grows upward from the bottom of a
    // 480 high screen. Here that gives 480 - 178 - 55 = 247, with retry 110 above at 357 and close
    // 110 below at 137.
    static constexpr engine::Vec2 kTitle{160, 480 - 178 - 55};
    static constexpr engine::Vec2 kClose{160, 480 - 288 - 55};

    // Null when no popup is open, which is how the tests tell that it has closed or never
    // appeared.
    static PauseAlert* popup(FallLayer* play) {
        for (engine::Node* child : play->children())
            if (auto* alert = dynamic_cast<PauseAlert*>(child)) return alert;
        return nullptr;
    }
    /// Taps the pause button and waits for the popup's bounce to settle.
    PauseAlert* pause(FallLayer* play) {
        tap(kPause);
        frames(30);
        return popup(play);
    }
    /// Taps a popup button and waits for the popup to shrink away.
    void press(engine::Vec2 button) {
        tap(button);
        frames(12);
    }
    // Counts all clicks since the trace began, not only those since the last tap.
    size_t clicks() const { return trace.matching({"\"file\":\"click.mp3\""}).size(); }
};

} // namespace

TEST_F(FallLayerPause, PauseStopsCalendarAndRipeningAndCloseGoesOnFromThere) {
    FallLayer* play = launchAndPlay();
    frames(100);
    KuriSprite* kuri = chestnutAt(play, 0);
    make(kuri, Kind::Normal);
    // In the air when the pause comes: it goes on falling meanwhile.
    fling(play, kuri, 90);

    PauseAlert* alert = pause(play);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->localZOrder(), 100);
    EXPECT_EQ(alert->delegate, play);
    EXPECT_TRUE(play->isPaused());
    EXPECT_EQ(clicks(), 1u);
    EXPECT_FALSE(play->isScheduled("nextFrame"));
    EXPECT_FALSE(play->isScheduled("onTimer"));
    // Taken once the popup has settled, so the 120 frames that follow must leave all these values
    // as they are.
    std::tm date = play->model()->gameDate();
    int toMonthEnd = play->framesToMonthEnd(), toCheck = play->framesToNextCheck();
    frames(120);
    // Physics is not part of the pause: the chestnut falls on while the calendar and the check for
    // landed ones stand still.
    EXPECT_EQ(play->framesToMonthEnd(), toMonthEnd);
    EXPECT_EQ(play->framesToNextCheck(), toCheck);
    EXPECT_EQ(play->model()->gameDate().tm_mday, date.tm_mday);
    ASSERT_NE(kuri->physicsSprite, nullptr) << "not judged while paused";
    EXPECT_LT(kuri->physicsSprite->getPosition().y, 0) << "fell meanwhile";

    // A tap on the play screen below the popup reaches nothing.
    make(chestnutAt(play, 1), Kind::Normal);
    tap(onTree(chestnutAt(play, 1)));
    // -1 means that no chestnut is selected, so the tap did not get through to the tree.
    EXPECT_EQ(play->model()->selectedIndex(), -1);
    tap(kPause);
    int popups = 0;
    for (engine::Node* child : play->children())
        popups += dynamic_cast<PauseAlert*>(child) != nullptr;
    EXPECT_EQ(popups, 1) << "the pause button is covered";

    press(kClose);
    EXPECT_FALSE(play->isPaused());
    EXPECT_EQ(popup(play), nullptr);
    EXPECT_EQ(layer(), play);
    EXPECT_TRUE(play->isScheduled("nextFrame"));
    EXPECT_TRUE(play->isScheduled("onTimer"));
    frames(1);
    // Exactly one less, so the calendar took no step while the popup was shrinking.
    EXPECT_EQ(play->framesToMonthEnd(), toMonthEnd - 1) << "one frame on";
    EXPECT_EQ(play->model()->gameDate().tm_mday, date.tm_mday) << "the same day";
    frames(1);
    EXPECT_EQ(kuri->physicsSprite, nullptr) << "the landed chestnut is judged at once";
}

TEST_F(FallLayerPause, RetryStartsAFreshPlayEveryTime) {
    struct Case {
        engine::Vec2 button;
        // The counter stays at 20 through both rounds, whereas going to the title brings it to 19.
        int newsCount;
    } cases[] = {{kRetry, 20}, {kRetry, 20}};
    launchAndPlay();
    for (const auto& c : cases) {
        FallLayer* play = layer();
        // A play made by retry goes through its own opening first, and the pause button does not
        // exist before that ends.
        frames(kOpeningFrames + 10);
        // A marker amount; if the new play did not clear the results, it would still be there.
        app->monthResultData().total.price = 777;
        ASSERT_NE(pause(play), nullptr);
        press(c.button);
        FallLayer* next = layer();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, play);
        EXPECT_EQ(app->monthResultData().total, ResultData{});
        EXPECT_EQ(sprite(next, "howtoSprite"), nullptr);
        EXPECT_EQ(app->getShouldNewsCount(), c.newsCount) << "only the title counts down";
        EXPECT_EQ(trace.matching({"FallLayer::dispos"}).size(), 0u) << "left without dispos";
        frames(60);
    }
}

TEST_F(FallLayerPause, TitleGoesBackToTheTitleScreen) {
    FallLayer* play = launchAndPlay();
    frames(10);
    ASSERT_NE(pause(play), nullptr);
    press(kTitle);
    engine::Scene* scene = engine::Director::instance().runningScene();
    ASSERT_TRUE(scene && !scene->children().empty());
    EXPECT_NE(dynamic_cast<TopScene*>(scene->children().front()), nullptr);
    EXPECT_EQ(app->getShouldNewsCount(), 19) << "through showMain";
}

TEST_F(FallLayerPause, PauseButtonWorksOnlyWhileAMonthIsPlayed) {
    FallLayer* play = launchAndPlay();
    // Index 2 is March. Meeting its 2,000 quota leads into the old man's visit instead of ending
    // the play.
    tally().months[2].price = 2000;
    while (play->model()->isPlaying())
        frames(1);
    tap(kPause);
    EXPECT_EQ(popup(play), nullptr) << "month end";
    while (!play->model()->isPlaying())
        frames(1);
    // April gets no money and its quota is 4,000, so this month fails and the play ends.
    while (!play->model()->isEnded())
        frames(1);
    tap(kPause);
    EXPECT_EQ(popup(play), nullptr) << "after the end";
    EXPECT_FALSE(play->isPaused());
}

TEST_F(FallLayerPause, BackgroundStopsOnlyTheRipeningTimer) {
    FallLayer* play = launchAndPlay();
    app->applicationDidEnterBackground();
    EXPECT_FALSE(play->isScheduled("onTimer"));
    EXPECT_TRUE(play->isScheduled("nextFrame"));
    app->applicationWillEnterForeground();
    // Returning starts the ripening timer again, while nextFrame was never stopped.
    EXPECT_TRUE(play->isScheduled("onTimer"));
    EXPECT_TRUE(play->isScheduled("nextFrame"));

    // With the popup open, coming back restarts ripening but not the
    // calendar; closing the popup then resumes it.
    ASSERT_NE(pause(play), nullptr);
    // Both clocks are stopped by the popup at this point, so whatever runs afterwards was started
    // by the return.
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    EXPECT_TRUE(play->isScheduled("onTimer"));
    EXPECT_FALSE(play->isScheduled("nextFrame"));
    int toMonthEnd = play->framesToMonthEnd();
    frames(20);
    // The ripening timer alone does not move the calendar, so the days stay put until the popup is
    // closed.
    EXPECT_EQ(play->framesToMonthEnd(), toMonthEnd);
    press(kClose);
    EXPECT_TRUE(play->isScheduled("nextFrame"));

    // During a month end too.
    tally().months[2].price = 2000;
    while (play->model()->isPlaying())
        frames(1);
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    EXPECT_TRUE(play->isScheduled("onTimer"));
    // During the visit the calendar has to stay off, or days would pass before the new month
    // begins.
    EXPECT_FALSE(play->isScheduled("nextFrame"));
}
