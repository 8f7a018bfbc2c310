/*
 * Drives the play through its month ends and checks what they do to pictures, labels, sounds,
 * clocks and records. The tests write money straight into a month's record and then step the
 * engine one frame at a time, so no chestnut has to be caught to pass or fail a month. Money below
 * the quota ends the play and leads to the next screen, while money that reaches it brings the old
 * man's visit and then the next month with a new quota. Expected times are frame numbers that
 * include the opening.
 */
#include "FallLayerFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Month helpers on top of the shared fixture. They read and change the state of the running app,
// so a play has to be launched first.
class FallLayerMonth : public FallLayerFixture {
protected:
    /// Steps until the month-end sequence starts; its frame, or -1.
    int64_t untilMonthEnd(FallLayer* play, int limit = 40 * 31) {
        // The default limit of 40 x 31 = 1240 frames is longer than a 31-day month of 961 frames,
        // so a month end that never comes gives -1 rather than a hang.
        for (int i = 0; i < limit && play->model()->isPlaying(); ++i)
            frames(1);
        return play->model()->isPlaying() ? -1 : frame();
    }
    // Months count from 1 and the array from 0, so March is months[2]; month 0 would wrap round to
    // a huge index. The reference lets a test write the money that the play reads.
    ResultData& monthRecord(int month) { return tally().months[static_cast<size_t>(month - 1)]; }
    // Keeps playing order and repeats, so comparing the result with a one-element vector also
    // proves that the sound was played just once.
    std::vector<int64_t> framesOf(int id) const {
        std::vector<int64_t> out;
        for (const Sound& s : playSounds())
            if (s.id == id) out.push_back(s.frame);
        return out;
    }
};

} // namespace

// March 2027 has 31 days: its end comes 31 x 31 frames into the play.
TEST_F(FallLayerMonth, MoneyJustBelowTheQuotaEndsThePlayAndHandsOver) {
    FallLayer* play = launchAndPlay();
    // One below the opening quota of 2,000, the largest amount that still fails.
    monthRecord(3).price = 1999;
    int64_t end = untilMonthEnd(play);
    ASSERT_EQ(end, kOpeningFrames + 31 * 31);
    EXPECT_TRUE(play->model()->isEnded());
    for (KuriSprite* kuri : chestnuts(play))
        EXPECT_TRUE(kuri->state().isReleased) << "everything drops";
    EXPECT_EQ(pictureOf(sprite(play, "fukidashiSprite")), "res/play/f_angry@2x.png");
    EXPECT_EQ(sprite(play, "fukidashiSprite")->position(), engine::Vec2(160, 305));
    EXPECT_FALSE(label(play, "fukidashiLabel")->isVisible());

    // The log also holds the lines of the opening and the month, so only what is written from here
    // on is searched.
    size_t logBefore = trace.lines.size();
    frames(240);
    // At 60 frames a second these sounds come at the month end, 0.7 s after it and 3 s after it.
    EXPECT_EQ(framesOf(13), std::vector<int64_t>{end});
    EXPECT_EQ(framesOf(14), std::vector<int64_t>{end + 42});
    EXPECT_EQ(framesOf(15), std::vector<int64_t>{end + 180});
    // Disposed once, then the next screen: 4.0 s after the failed month end.
    std::vector<std::string> after(trace.lines.begin() + static_cast<long>(logBefore),
                                   trace.lines.end());
    std::vector<size_t> dispos, scenes;
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i].find("FallLayer::dispos") != std::string::npos) dispos.push_back(i);
        if (after[i].find("\"ev\":\"scene\"") != std::string::npos) scenes.push_back(i);
    }
    // Both counts stop the test when wrong, because the first element of each list is read below.
    ASSERT_EQ(dispos.size(), 1u);
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_LT(dispos[0], scenes[0]);
    EXPECT_NE(after[dispos[0]].find("\"f\":" + std::to_string(end + 240)), std::string::npos);
    EXPECT_NE(after[scenes[0]].find("\"via\":\"flip\""), std::string::npos);
    EXPECT_FALSE(play->isInPlay()) << "the world is gone";
    EXPECT_EQ(play->chestnutCount(), 0u);
    EXPECT_NE(layer(), play);
}

TEST_F(FallLayerMonth, MoneyAtTheQuotaClearsTheMonthAndRaisesIt) {
    FallLayer* play = launchAndPlay();
    // Reaching the quota exactly is enough; together with the 1999 case this pins the comparison
    // to the unit.
    monthRecord(3).price = 2000;
    int64_t end = untilMonthEnd(play);
    ASSERT_EQ(end, kOpeningFrames + 31 * 31);
    EXPECT_FALSE(play->model()->isEnded());
    EXPECT_EQ(play->quota(), 4000);
    EXPECT_EQ(play->month(), 4);
    EXPECT_EQ(label(play, "monthLabel")->string(), "4");
    EXPECT_EQ(label(play, "dayLabel")->string(), "1");
    EXPECT_EQ(pictureOf(sprite(play, "fukidashiSprite")), "res/play/f_ok_4@2x.png");
    EXPECT_EQ(label(play, "fukidashiLabel")->string(), "4,000");
    EXPECT_EQ(label(play, "fukidashiLabel")->position(), engine::Vec2(150, 120 - 60));
    EXPECT_EQ(pictureOf(sprite(play, "oyajiSprite")), "res/play/oyaji_2@2x.png");
    EXPECT_EQ(framesOf(3), std::vector<int64_t>{end});

    // Bounded to 400 frames, so a visit that never finishes fails the next check instead of
    // looping forever.
    while (!play->model()->isPlaying() && frame() < end + 400)
        frames(1);
    EXPECT_EQ(frame(), end + kMonthVisitFrames);
    // The opening plays sound 0 as well, so only the last one belongs to this visit.
    EXPECT_EQ(framesOf(0).back(), end + 24) << "his voice 0.4 s into the rise";
    EXPECT_EQ(pictureOf(sprite(play, "treeNormal")), "res/play/tree_normal@2x.png");
    EXPECT_TRUE(play->isScheduled("nextFrame"));
    EXPECT_TRUE(play->isScheduled("onTimer"));
    // The old man is parked below the screen and the balloon shrunk to nothing, so neither covers
    // the new month.
    EXPECT_EQ(sprite(play, "oyajiSprite")->position(), engine::Vec2(162, -200));
    EXPECT_EQ(sprite(play, "fukidashiSprite")->scale(), 0);
}

TEST_F(FallLayerMonth, QuotaStopsAt23000WhileSeasonsAndRecordsFollowTheMonths) {
    // A November start makes the run cross the year end after two months and come back to November
    // and December.
    setDate(2027, 11, 5);
    FallLayer* play = launchAndPlay();
    // Season picture of each month.
    const char* season[13] = {"", "3", "3", "0", "0", "0", "1", "1", "1", "2", "2", "2", "3"};
    EXPECT_EQ(pictureOf(sprite(play, "background")), "res/play/bg/2@2x.jpg");
    std::vector<int> quotas, months;
    for (int cleared = 1; cleared <= 13; ++cleared) {
        for (int i = 0; i < 40 * 31 && play->model()->isPlaying(); ++i) {
            // Written before each frame under the current month and quota, so the money matches
            // whenever the closing frame comes.
            monthRecord(play->month()).price = play->quota();
            frames(1);
        }
        ASSERT_FALSE(play->model()->isPlaying());
        // Has to stop the test on failure, since the wait for the next month further down has no
        // frame limit.
        ASSERT_FALSE(play->model()->isEnded()) << "month " << cleared;
        quotas.push_back(play->quota());
        months.push_back(play->month());
        EXPECT_EQ(pictureOf(sprite(play, "background")),
                  std::string("res/play/bg/") + season[play->month()] + "@2x.jpg")
            << play->month();
        // A month met again a year later starts from nothing.
        EXPECT_EQ(tally().getResultForMonth(play->month()), ResultData{});
        while (!play->model()->isPlaying())
            frames(1);
    }
    // The quota rises by 2,000 a month up to 22,000; the next step would give 24,000 but is held
    // at 23,000.
    EXPECT_EQ(quotas, (std::vector<int>{4000, 6000, 8000, 10000, 12000, 14000, 16000, 18000, 20000,
                                        22000, 23000, 23000, 23000}));
    EXPECT_EQ(months, (std::vector<int>{12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(FallLayerMonth, ReachingTheQuotaLaughsOnceAMonth) {
    FallLayer* play = launchAndPlay();
    frames(1);
    EXPECT_EQ(label(play, "priceLabel")->color(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(label(play, "quotaLabel")->string(), "2,000");
    monthRecord(3).price = 2000;
    frames(1);
    EXPECT_EQ(label(play, "priceLabel")->string(), "2,000");
    EXPECT_EQ(label(play, "priceLabel")->color(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(pictureOf(sprite(play, "treeNormal")), "res/play/tree_laugh@2x.png");
    // The price label swells to three times its size in 12 frames and is back to normal 6 frames
    // later.
    frames(12);
    EXPECT_FLOAT_EQ(label(play, "priceLabel")->scale(), 3.0f);
    frames(6);
    EXPECT_FLOAT_EQ(label(play, "priceLabel")->scale(), 1.0f);
    monthRecord(3).price = 2600;
    frames(5);
    // A caught dummy can take the money below the quota again: red, still laughing.
    monthRecord(3).price = 1500;
    frames(1);
    EXPECT_EQ(label(play, "priceLabel")->color(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(pictureOf(sprite(play, "treeNormal")), "res/play/tree_laugh@2x.png");
    monthRecord(3).price = 2100;
    frames(1);
    // The money crossed the quota twice, at 2,000 and again at 2,100 after the dip, yet the sound
    // came only the first time.
    EXPECT_EQ(framesOf(2).size(), 1u);
}

TEST_F(FallLayerMonth, ChestnutLandingDuringTheOldMansVisitIsNotCounted) {
    FallLayer* play = launchAndPlay();
    frames(8 * 30);
    monthRecord(3).price = 2000;
    // At 0 frames to go the month is still running and the next step ends it, which leaves just
    // enough time to throw.
    while (play->model()->isPlaying() && play->framesToMonthEnd() > 0)
        frames(1);
    ASSERT_EQ(play->model()->gameDate().tm_mday, 31);
    ASSERT_TRUE(play->model()->isPlaying());
    // Flung in the month's last frame, high above the basket.
    KuriSprite* kuri = chestnutAt(play, 0);
    make(kuri, Kind::Normal);
    fling(play, kuri, 0);
    b2Body* body = kuri->physicsSprite->getBody();
    // Placed above the basket and stopped, so it drops straight down between the walls instead of
    // following the throw.
    body->SetTransform(b2Vec2(3, 2.5f), 0);
    body->SetLinearVelocity(b2Vec2(0, 0));
    int combo = play->model()->combo();
    size_t heard = playSounds().size();
    frames(1);
    ASSERT_FALSE(play->model()->isPlaying()) << "the month has ended";
    frames(kMonthVisitFrames - 20);
    ASSERT_LT(body->GetPosition().y, 0) << "down in the basket during the visit";
    EXPECT_GT(body->GetPosition().x, 2.0f);
    EXPECT_LT(body->GetPosition().x, 4.0f);
    // Runs three frames past the end of the visit, so that a check of landed chestnuts has taken
    // place.
    frames(20 + 3);
    EXPECT_EQ(kuri->physicsSprite, nullptr) << "judged once the calendar runs again";
    EXPECT_EQ(play->model()->combo(), combo);
    // The 2,000 went into March's record alone, so the total stays empty unless the landing was
    // counted.
    EXPECT_EQ(tally().total, ResultData{});
    EXPECT_EQ(tally().getResultForMonth(4), ResultData{});
    for (int id : soundIdsAfter(heard))
        EXPECT_TRUE(id < 4 || id > 12) << "no catch sound " << id;
}
