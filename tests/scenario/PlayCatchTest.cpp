#include "PlayScript.h"

#include <gtest/gtest.h>

using namespace play;

namespace {

// What a combo count sounds like, which badge it shows (-1: none) and the
// factor of its money.
struct Band {
    int from, effect, badge;
    double factor;
};
constexpr Band kBands[] = {{1, 7, -1, 1.0},  {2, 7, 0, 1.0},   {3, 8, 0, 1.0},   {6, 9, 0, 1.0},
                           {8, 10, 0, 1.0},  {10, 11, 1, 1.1}, {15, 12, 1, 1.1}, {20, 12, 2, 1.2},
                           {30, 12, 3, 1.3}, {40, 12, 4, 1.4}, {50, 12, 5, 1.5}, {100, 12, 6, 1.5}};

const Band& bandOf(int combo) {
    const Band* band = &kBands[0];
    for (const Band& b : kBands)
        if (combo >= b.from) band = &b;
    return *band;
}

// The badges of the combo group on show, by entry, and its count.
std::vector<int> shownBadges(const json& tree) {
    std::vector<int> shown;
    const json* group = comboNode(tree);
    for (int entry = 0; group && entry < 7; ++entry) {
        const json* badge = findNamed(*group, "comboBackground" + std::to_string(entry));
        if (badge && (*badge)["visible"].get<bool>()) shown.push_back(entry);
    }
    return shown;
}

std::string comboCount(const json& tree) {
    const json* group = comboNode(tree);
    const json* count = group ? findNamed(*group, "comboLabel") : nullptr;
    return count ? count->value("text", "?") : "?";
}

bool comboShown(const json& tree) {
    const json* group = comboNode(tree);
    return group && (*group)["visible"].get<bool>();
}

} // namespace

// A long play by the autoplay player, which never misses a real chestnut
// and throws fakes past the basket (a missed fake keeps the combo), so the
// n-th catch has combo n: each sounds its band and pays its
// kind's points times the band's factor, and the first catch of each band
// shows the band's badge with the count.
TEST(PlayCatch, EveryCatchSoundsAndPaysItsComboBand) {
    const auto options = playOptions("2027-01-01", 13);
    SimRun first = SimRun::run("autoplay on\nwait 200\n", options);
    ASSERT_EQ(first.status, 0) << first.trace;
    std::vector<Catch> all = catches(first);
    // The play may still go on at the end of the run.
    std::vector<int64_t> ends = logFrames(first, "doEnd");
    const int64_t end = ends.empty() ? INT64_MAX : ends[0];
    std::vector<Catch> play;
    for (const Catch& c : all)
        if (c.frame < end) play.push_back(c);
    ASSERT_GE(play.size(), 100u) << "this seed no longer plays long enough to reach the last band";

    std::vector<int64_t> looks; // the frames of the first catch of each band
    for (size_t i = 0; i < play.size(); ++i) {
        const int combo = static_cast<int>(i) + 1;
        const Catch& c = play[i];
        SCOPED_TRACE(testing::Message() << "combo " << combo << " at frame " << c.frame);
        ASSERT_FALSE(c.dummy);
        const Band& band = bandOf(combo);
        EXPECT_EQ(c.band, band.effect);
        std::vector<int> bases = c.overRipe ? std::vector<int>{100}
                                 : c.rare   ? std::vector<int>{2000}
                                            : std::vector<int>{500, 1000};
        bool paid = false;
        for (int base : bases)
            paid = paid || c.points == static_cast<int>(base * band.factor);
        EXPECT_TRUE(paid) << c.points;
        bool alone = (i == 0 || play[i - 1].frame != c.frame) &&
                     (i + 1 == play.size() || play[i + 1].frame != c.frame);
        if (combo == band.from && alone) looks.push_back(c.frame);
    }
    ASSERT_GE(looks.size(), 10u);

    // The money of the month up to each look, from the catches: a cleared
    // month starts the next one from nothing.
    std::vector<int64_t> cleared;
    for (const MonthEnd& e : monthEnds(first))
        if (e.cleared) cleared.push_back(e.frame);
    auto monthMoneyAt = [&](int64_t frame) {
        int64_t start = 0;
        for (int64_t e : cleared)
            if (e < frame) start = e;
        int money = 0;
        for (const Catch& c : play)
            if (c.frame > start && c.frame <= frame) money += c.points;
        return money;
    };

    std::string script = "autoplay on\n";
    int64_t at = 0;
    for (int64_t f : looks) {
        script += frames(f + 1 - at) + "tree\n";
        at = f + 1;
    }
    SimRun second = SimRun::run(script, options);
    ASSERT_EQ(second.status, 0) << second.trace;
    auto trees = second.of("tree");
    ASSERT_EQ(trees.size(), looks.size());
    size_t t = 0;
    for (size_t i = 0; i < play.size() && t < looks.size(); ++i) {
        if (play[i].frame != looks[t]) continue;
        const int combo = static_cast<int>(i) + 1;
        const Band& band = bandOf(combo);
        SCOPED_TRACE(testing::Message() << "combo " << combo);
        // The money panel has taken the catch in (it is redrawn at the next frame step).
        EXPECT_EQ(amountOf(moneyText(trees[t])), monthMoneyAt(looks[t])) << moneyText(trees[t]);
        if (band.badge < 0) {
            EXPECT_FALSE(comboShown(trees[t]));
        } else {
            EXPECT_TRUE(comboShown(trees[t]));
            EXPECT_EQ(shownBadges(trees[t]), std::vector<int>{band.badge});
            EXPECT_EQ(comboCount(trees[t]), std::to_string(combo));
        }
        ++t;
    }
}

// Real flights next to the walls: a chestnut that comes down just inside a
// wall is caught, one that comes down just outside is missed and ends the
// combo, so that the next catch counts from one again.
TEST(PlayCatch, TheBasketsWallsDecideCatchAndMiss) {
    struct Case {
        const char* name;
        float low, high; // where the landing must be, metres
        float edge;      // the landing nearest this is taken
        bool caught;
    } cases[] = {
        {"inside the left wall", 2.0f, 2.7f, 2.0f, true},
        {"outside the left wall", 0.6f, 1.63f, 1.63f, false},
        {"inside the right wall", 3.3f, 4.0f, 4.0f, true},
        {"outside the right wall", 4.05f, 5.2f, 4.05f, false},
    };
    // Plays left alone after their first quota, each with its own tree,
    // made as needed. A case takes the first with a chestnut it can throw
    // there, and an earlier one (which the first one's regrowth cannot
    // cover) to throw into the basket afterwards.
    std::vector<std::optional<HeldPlay>> plays(12);
    std::vector<bool> made(plays.size(), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Score there = [&](const Drag& d) -> std::optional<float> {
            if (d.landingLow <= c.low || d.landingHigh >= c.high) return std::nullopt;
            return std::max(std::abs(d.landingLow - c.edge), std::abs(d.landingHigh - c.edge));
        };
        std::optional<Drag> first, second;
        const HeldPlay* held = nullptr;
        for (size_t p = 0; p < plays.size() && !held; ++p) {
            if (!made[p]) plays[p] = holdAfterQuota(2027, 3, static_cast<int>(p) + 1);
            made[p] = true;
            if (!plays[p] || plays[p]->caught.size() < 2) continue;
            std::vector<Chestnut> tree = chestnuts(plays[p]->tree);
            for (size_t i = 1; i < tree.size() && !held; ++i) {
                if (!tree[i].pickable() || tree[i].dummy() || !(first = aim(tree, i, there)))
                    continue;
                for (size_t j = 0; j < i && !held; ++j)
                    if (tree[j].pickable() && !tree[j].dummy() &&
                        (second = aim(tree, j, intoBasket)))
                        held = &*plays[p];
            }
        }
        ASSERT_TRUE(held) << "no chestnuts of these trees can be thrown so";
        const int combo = static_cast<int>(held->caught.size());

        SimRun r = SimRun::run(held->prefix + first->script() + frames(first->frames + 10) +
                                   "tree\n" + second->script() + frames(second->frames + 10),
                               held->options);
        ASSERT_EQ(r.status, 0) << r.trace;
        std::vector<Catch> after;
        for (const Catch& k : catches(r))
            if (k.frame > held->at) after.push_back(k);
        ASSERT_EQ(after.size(), c.caught ? 2u : 1u)
            << "landed between " << first->landingLow << " and " << first->landingHigh << " m";
        if (c.caught) {
            EXPECT_EQ(after[0].band, bandOf(combo + 1).effect);
            EXPECT_EQ(after[1].band, bandOf(combo + 2).effect);
        } else {
            EXPECT_EQ(after[0].band, 7) << "the combo went on after the miss";
        }
        auto trees = r.of("tree");
        ASSERT_EQ(trees.size(), 1u);
        EXPECT_EQ(comboShown(trees[0]), c.caught) << "a miss hides the combo";
    }
}

// A fake thrown into the basket costs 1000, sounds its own sound instead of
// a combo band, starts the right-hand speech line and ends the combo, so
// the next catches count from one again.
TEST(PlayCatch, ACaughtFakeCostsAThousandAndEndsTheCombo) {
    std::optional<HeldPlay> held;
    std::optional<Drag> drag;
    for (int seed = 1; seed <= 40 && !drag; ++seed) {
        held = holdAfterQuota(2027, 1, seed);
        if (!held) continue;
        std::vector<Chestnut> tree = chestnuts(held->tree);
        for (size_t i = 0; i < tree.size() && !drag; ++i)
            if (tree[i].dummy() && tree[i].hanging) drag = aim(tree, i, intoBasket);
    }
    ASSERT_TRUE(drag) << "no seed grows a fake that can be thrown in while the player rests";
    const int combo = static_cast<int>(held->caught.size());
    ASSERT_GE(combo, 2);
    const int money = held->caught.back().total;

    SimRun r =
        SimRun::run(held->prefix + drag->script() + frames(drag->frames + 8) + "tree\n" +
                        "autoplay on\n" + frames(held->monthEnd - held->at - drag->frames - 30),
                    held->options);
    ASSERT_EQ(r.status, 0) << r.trace;
    std::vector<Catch> after;
    for (const Catch& c : catches(r))
        if (c.frame > held->at) after.push_back(c);
    ASSERT_GE(after.size(), 3u) << "the fake and two catches after it";
    EXPECT_TRUE(after[0].dummy);
    EXPECT_EQ(after[0].band, -1) << "no combo sound for a fake";
    EXPECT_EQ(after[0].total, money - 1000);
    // Combo 1 and then 2, both band 7; had the combo gone on they would
    // sound the bands of combo + 1 and combo + 2.
    EXPECT_EQ(after[1].band, 7);
    EXPECT_EQ(after[2].band, 7);
    EXPECT_NE(bandOf(combo + 2).effect, 7) << "the combo before the fake is too short to tell";

    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_FALSE(comboShown(trees[0]));
    EXPECT_EQ(comboCount(trees[0]), "");
    EXPECT_EQ(amountOf(moneyText(trees[0])), money - 1000) << "the panel shows the fake's cost";
    const json* line = playNode(trees[0], "serif1");
    ASSERT_NE(line, nullptr);
    EXPECT_NE(textureOf(*line).find("serif/1@"), std::string::npos) << textureOf(*line);
    EXPECT_TRUE((*line)["visible"].get<bool>()) << "the right-hand speech line shows";
}
