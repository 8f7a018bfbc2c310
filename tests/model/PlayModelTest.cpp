/*
 * Runs a play frame by frame without a screen and checks it through the events it reports and the
 * state it exposes. Births come from a seeded source, so runs repeat. A thrown chestnut's body
 * moves until the play judges its landing, reports it, updates combo and money, and restarts the
 * chestnut in its place. The tests shorten that path by writing stages, body positions or month
 * money directly, then stepping so that the play's own rules react.
 */
#include "Model/PlayModel.h"

#include "SeededDraws.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

/// Every event a play reports, in order.
struct Heard : PlayListener {
    void onPlayEvent(const PlayEvent& event) override { events.push_back(event); }
    int count(PlayEvent::Kind kind) const {
        int n = 0;
        for (const PlayEvent& e : events)
            n += e.kind == kind;
        return n;
    }
    std::vector<PlayEvent> events;
};

/// A play of March 2027 on the normal basket, stepped without a screen.
class PlayModelTest : public testing::Test {
protected:
    void SetUp() override {
        SeededDraws::seed(11);
        model.setListener(&heard);
        model.begin();
    }
    /// Steps until the next event of `kind` (at most `limit` frames); false if none came.
    bool stepUntil(PlayEvent::Kind kind, int limit = 4000) {
        // Only events after this point count. The step that brings the awaited event runs to its
        // end, so others may follow it in the list.
        const int before = heard.count(kind);
        for (int i = 0; i < limit; ++i) {
            model.step();
            if (heard.count(kind) > before) return true;
        }
        return false;
    }

    Heard heard;
    // 127 counts years from 1900, as std::tm does, while the month counts from 1.
    PlayModel model{127, 3, false, &SeededDraws::next};
};

} // namespace

TEST_F(PlayModelTest, ALandedChestnutCountsByHowItWasThrownAndWhereItCameDown) {
    constexpr ChestnutKind kRipe{2, false, false, false};
    constexpr ChestnutKind kRare{2, false, true, false};
    constexpr ChestnutKind kFake{0, true, false, false};
    struct Case {
        const char* what;
        ChestnutKind kind;
        float x;
        bool byPlayer;
        int comboBefore;
        // What the landing brings: a catch (with the combo after it), a miss
        // that breaks the combo, or nothing.
        bool caught, broken;
        // A catch raises the combo before it is priced, so the one that takes 9 to 10 already
        // earns 550 instead of 500. A fake costs 1000 and sets the combo to 0.
        int comboAfter, money;
    } cases[] = {
        {"ripe in the basket", kRipe, 3, true, 0, true, false, 1, 500},
        {"ripe in the basket on a combo of 9", kRipe, 3, true, 9, true, false, 10, 550},
        {"rare in the basket", kRare, 3, true, 0, true, false, 1, 2000},
        {"fake in the basket", kFake, 3, true, 5, true, false, 0, -1000},
        {"ripe past the basket", kRipe, 5, true, 4, false, true, 0, 0},
        {"fake past the basket", kFake, 5, true, 4, false, false, 4, 0},
        {"dropped into the basket", kRipe, 3, false, 0, false, false, 0, 0},
        {"just outside the window", kRipe, 4.0f, true, 2, false, true, 0, 0},
    };
    ASSERT_GT(model.chestnutCount(), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh play for each case, the combo brought to where it starts.
        heard.events.clear();
        PlayModel play{127, 3, false, &SeededDraws::next};
        play.setListener(&heard);
        play.begin();
        model.setListener(nullptr);
        // Builds the combo with real catches: each pass makes the newborn in slot 0 ripe, throws
        // it, moves it into the basket and steps until the landing takes its body away.
        for (int i = 0; i < c.comboBefore; ++i) {
            Kuri& k = play.kuri(0);
            k.stage = 2;
            k.isDummy = k.isRare = k.isSilver = false;
            ASSERT_TRUE(play.fling(0, 0));
            k.body->SetTransform(b2Vec2(3, -1), 0);
            while (play.kuri(0).body)
                play.step();
        }
        ASSERT_EQ(play.combo(), c.comboBefore);
        const int moneyBefore = play.monthMoney();
        heard.events.clear();

        Kuri& kuri = play.kuri(0);
        kuri.stage = c.kind.stage;
        kuri.isDummy = c.kind.dummy;
        kuri.isRare = c.kind.rare;
        kuri.isSilver = c.kind.silver;
        if (c.byPlayer) {
            play.fling(0, 0);
        } else {
            // Released without a throw, it still reports a landing but counts as neither a catch
            // nor a miss.
            kuri.createBody(play.world());
            kuri.fall();
        }
        kuri.body->SetTransform(b2Vec2(c.x, -1.0f), 0);
        // A throw at angle 0 moves sideways at 10 m/s. Stopping it keeps the landing at c.x, which
        // decides the case at 4.0, the window's excluded edge.
        kuri.body->SetLinearVelocity(b2Vec2(0, 0));
        for (int i = 0; i < 4 && play.kuri(0).body; ++i)
            play.step();

        EXPECT_EQ(play.kuri(0).body, nullptr) << "judged within two frames and born again";
        EXPECT_EQ(play.kuri(0).stage, 0);
        EXPECT_EQ(heard.count(PlayEvent::Kind::Caught), c.caught ? 1 : 0);
        // A throw that is not caught is reported as a miss even for a fake, but a fake's miss does
        // not break the combo.
        const bool missed = c.byPlayer && !c.caught;
        EXPECT_EQ(heard.count(PlayEvent::Kind::Missed), missed ? 1 : 0);
        for (const PlayEvent& e : heard.events) {
            if (e.kind == PlayEvent::Kind::Missed) {
                EXPECT_EQ(e.comboBroken, c.broken);
            }
        }
        EXPECT_EQ(heard.count(PlayEvent::Kind::Landed), 1);
        EXPECT_EQ(play.combo(), c.comboAfter);
        EXPECT_EQ(play.monthMoney() - moneyBefore, c.money);
        for (const PlayEvent& e : heard.events) {
            if (e.kind == PlayEvent::Kind::Caught) {
                EXPECT_EQ(e.combo, c.comboAfter);
            }
        }
        // Only a caught rare bars further rare births; the other landings leave them allowed.
        EXPECT_EQ(play.canSpawnRare(), !(c.caught && c.kind.rare));
    }
}

TEST_F(PlayModelTest, AMissedQuotaEndsThePlayAndLetsEveryChestnutGo) {
    ASSERT_TRUE(stepUntil(PlayEvent::Kind::MonthEnded));
    ASSERT_GE(heard.events.size(), 2u);
    // One step reports the month's end and then the play's end, so the month event is second to
    // last.
    const PlayEvent& ended = heard.events[heard.events.size() - 2];
    EXPECT_EQ(ended.kind, PlayEvent::Kind::MonthEnded);
    EXPECT_FALSE(ended.cleared);
    EXPECT_EQ(ended.price, 0);
    EXPECT_EQ(heard.events.back().kind, PlayEvent::Kind::PlayEnded);
    EXPECT_TRUE(model.isEnded());
    EXPECT_FALSE(model.isMonthRunning());
    // Days 2 to 31 are reported; the change to April ends the month instead.
    EXPECT_EQ(heard.count(PlayEvent::Kind::Day), 30) << "March has 31 days";
    for (size_t i = 0; i < model.chestnutCount(); ++i) {
        EXPECT_TRUE(model.kuri(i).isReleased) << i;
        EXPECT_NE(model.kuri(i).body, nullptr) << i;
    }
    // Nothing runs any more: no day, no landing is judged.
    const size_t heardSoFar = heard.events.size();
    for (int i = 0; i < 600; ++i)
        model.step();
    EXPECT_EQ(heard.events.size(), heardSoFar);
}

TEST_F(PlayModelTest, AClearedMonthRaisesTheQuotaAndHoldsTheCalendar) {
    // Index 2 is March. Written straight into the record, the money raises no event itself; the
    // quota is noticed during the steps that follow.
    model.tally().months[2].price = 2000;
    ASSERT_TRUE(stepUntil(PlayEvent::Kind::MonthEnded));
    EXPECT_EQ(heard.count(PlayEvent::Kind::QuotaReached), 1);
    EXPECT_TRUE(heard.events.back().cleared);
    EXPECT_EQ(model.month(), 4);
    EXPECT_EQ(model.quota(), 4000);
    EXPECT_EQ(model.monthMoney(), 0) << "April's record starts empty";
    EXPECT_EQ(model.tally().getResultForMonth(3).price, 2000);
    EXPECT_FALSE(model.isPlaying());
    // The old man's visit: the calendar stands still, then runs again.
    const std::tm date = model.gameDate();
    for (int i = 0; i < PlayModel::kMonthBreakFrames - 1; ++i)
        model.step();
    EXPECT_EQ(model.gameDate().tm_mday, date.tm_mday);
    EXPECT_FALSE(model.isPlaying());
    // One frame of the break is left and a day takes 31, so the next day is due after about 32
    // frames, inside the limit of 40.
    ASSERT_TRUE(stepUntil(PlayEvent::Kind::Day, 40));
    EXPECT_TRUE(model.isPlaying());
    EXPECT_EQ(model.gameDate().tm_mday, 2);
}

TEST_F(PlayModelTest, ATouchFlingsTheFirstPickableChestnutUnderIt) {
    for (int i = 0; i < 8 * PlayRules::kFramesPerBirth; ++i)
        model.step();
    ASSERT_EQ(model.chestnutCount(), 8u);
    EXPECT_EQ(model.freeSpotCount(), 0u);
    Kuri& kuri = model.kuri(3);
    kuri.stage = 1; // young: not to be picked
    // A dummy can be flicked even at stage 1, which would spoil the refusal checked here.
    kuri.isDummy = false;
    // The middle of the picture, 35 below the point it hangs from, so the touch falls well inside
    // the hit box.
    const engine::Vec2 at = kuri.hangPoint() - engine::Vec2(0, 35);
    model.touchBegan(at);
    EXPECT_EQ(model.touchEnded(at + engine::Vec2(30, 30)), -1);
    EXPECT_FALSE(kuri.isReleased);

    kuri.stage = 2;
    model.touchBegan(at);
    EXPECT_EQ(model.selectedIndex(), 3);
    EXPECT_EQ(model.touchEnded(at + engine::Vec2(30, 30)), 3);
    ASSERT_NE(kuri.body, nullptr);
    EXPECT_EQ(kuri.body->GetLinearVelocity(), b2Vec2(5, 4)) << "a drag at 45 degrees";
    EXPECT_EQ(model.touchEnded(at), -1) << "a second lift flings nothing more";
}
