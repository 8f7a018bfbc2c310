#include "PlayScript.h"

#include <gtest/gtest.h>

using namespace play;

namespace {

// The script of the held play up to the frame before `lift`, the drag whose
// lift comes in frame `lift`, then `after` frames more.
std::string throwAt(const HeldPlay& held, const Drag& drag, int64_t lift, int64_t after) {
    return held.prefix + frames(lift - 3 - held.at) + drag.script() + frames(after);
}

} // namespace

// The same throw into the basket, made in the last frames of a cleared
// month: judged before the month ends it counts; still in the air when the
// old man comes up it lands during his visit and is not counted, neither as
// money nor for the combo, and just regrows once the calendar runs again.
TEST(PlayMonthEnd, AThrowStillInTheAirAtTheMonthEndIsNotCounted) {
    std::optional<HeldPlay> held = holdAfterQuota(2027, 3, 2);
    ASSERT_TRUE(held) << "the player did not reach the first quota";
    std::optional<Drag> target = aimAny(chestnuts(held->tree), intoBasket);
    ASSERT_TRUE(target) << "no chestnut to throw";
    const Drag& drag = *target;
    const int64_t resumed = held->monthEnd + kMonthClearFrames;

    struct Case {
        const char* name;
        int64_t lead; // frames from the lift to the month end
        bool counted;
    } cases[] = {{"judged in time", drag.frames + 6, true},
                 {"in the air at the month end", drag.frames - 12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.lead, 0);
        const int64_t lift = held->monthEnd - c.lead;
        SimRun r =
            SimRun::run(throwAt(*held, drag, lift, resumed + 10 - lift) + "tree\n", held->options);
        ASSERT_EQ(r.status, 0) << r.trace;
        std::vector<MonthEnd> ends = monthEnds(r);
        ASSERT_FALSE(ends.empty());
        ASSERT_TRUE(ends[0].cleared);
        ASSERT_EQ(ends[0].frame, held->monthEnd);

        std::vector<Catch> after;
        for (const Catch& k : catches(r))
            if (k.frame > held->at) after.push_back(k);
        std::vector<int64_t> regrown;
        for (int64_t f : soundFrames(r, 16))
            if (f > lift) regrown.push_back(f);
        ASSERT_EQ(regrown.size(), 1u) << "the thrown chestnut regrows once";
        auto trees = r.of("tree");
        ASSERT_EQ(trees.size(), 1u);
        const json* group = comboNode(trees[0]);
        ASSERT_NE(group, nullptr);
        if (c.counted) {
            ASSERT_EQ(after.size(), 1u);
            EXPECT_LT(after[0].frame, held->monthEnd);
            EXPECT_EQ(regrown[0], after[0].frame);
        } else {
            EXPECT_TRUE(after.empty()) << "counted at frame " << after[0].frame;
            // Judged at the first chestnut check after the visit.
            EXPECT_GT(regrown[0], resumed);
            EXPECT_LE(regrown[0], resumed + 2);
            // The combo neither grew nor ended.
            const json* before = comboNode(held->tree);
            ASSERT_NE(before, nullptr);
            EXPECT_EQ((*group)["visible"], (*before)["visible"]);
            EXPECT_EQ(labelText(trees[0], "comboLabel"), labelText(held->tree, "comboLabel"));
        }
    }
}

// While the old man announces a month and after the play has ended a drag
// on a ripe chestnut throws nothing, nor does one that began in the month's
// last frame or during the visit and is lifted after it; the pause button
// opens nothing then. Once play has resumed the same drag throws.
TEST(PlayMonthEnd, TouchesDoNothingDuringTheOldMansVisitAndAfterTheEnd) {
    std::optional<HeldPlay> held = holdAfterQuota(2027, 3, 2);
    ASSERT_TRUE(held) << "the player did not reach the first quota";
    std::optional<Drag> target = aimAny(chestnuts(held->tree), intoBasket);
    ASSERT_TRUE(target) << "no chestnut to throw";
    const int64_t end = held->monthEnd, resumed = end + kMonthClearFrames;
    // April has no money: the play ends at its end.
    const int64_t ended = resumed + kFramesPerDay * 30;

    struct Case {
        const char* name;
        int64_t down, up;
        bool throws;
        bool pauses; // the pause button works when pressed 5 frames after the lift
    } cases[] = {
        {"begun and lifted while the old man is up", end + 40, end + 42, false, false},
        {"begun in the month's last frame, lifted after the visit", end - 1, resumed + 5, false,
         true},
        {"begun while the old man is up, lifted after the visit", end + 40, resumed + 5, false,
         true},
        {"begun and lifted once play has resumed", resumed + 40, resumed + 42, true, true},
        {"begun and lifted after the end", ended + 40, ended + 42, false, false},
    };
    auto pt = [](float x, float y) {
        return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = held->prefix + frames(c.down - 1 - held->at) + "down " +
                             pt(target->downX, target->downY) + "\n" + frames(c.up - c.down - 1) +
                             "up " + pt(target->upX, target->upY) + "\n" + frames(4) +
                             "press btn_pause\nframes 5\ntree\n";
        SimRun r = SimRun::run(script, held->options);
        ASSERT_EQ(r.status, 0) << r.trace;
        std::vector<int64_t> thrown;
        for (int64_t f : flingFrames(r))
            if (f > held->at) thrown.push_back(f);
        EXPECT_EQ(thrown, c.throws ? std::vector<int64_t>{c.up} : std::vector<int64_t>{});

        // The pause button: a popup and its click, or nothing.
        bool clicked = false;
        for (const auto& e : r.of("sound"))
            if (e["file"] == "click.mp3" && e["f"].get<int64_t>() > c.up) clicked = true;
        auto trees = r.of("tree");
        ASSERT_EQ(trees.size(), 1u);
        const json* screen = playScreen(trees[0]);
        ASSERT_NE(screen, nullptr);
        bool popup = false;
        for (const auto& child : (*screen)["children"])
            popup = popup || child["type"] == "PauseAlert";
        EXPECT_EQ(clicked, c.pauses);
        EXPECT_EQ(popup, c.pauses);
    }
}
