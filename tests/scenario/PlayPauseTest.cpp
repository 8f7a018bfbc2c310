#include "PlayScript.h"

#include <gtest/gtest.h>

using namespace play;

namespace {

// Frames of the click sound (the pause button and the popup's buttons).
std::vector<int64_t> clicks(const SimRun& r) {
    std::vector<int64_t> out;
    for (const auto& e : r.of("sound"))
        if (e["file"] == "click.mp3") out.push_back(e["f"].get<int64_t>());
    return out;
}

// Some chestnut went from young to ripe or from ripe to over-ripe between
// two trees (popping in is an animation, not ripening).
bool ripened(const json& before, const json& later) {
    std::vector<Chestnut> a = chestnuts(before), b = chestnuts(later);
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if ((a[i].is("/kuri/1@") && b[i].ripe()) || (a[i].ripe() && b[i].overRipe())) return true;
    return false;
}

// The popup's shrink before it reports its button: 0.2 s.
constexpr int64_t kCloseFrames = 12;

} // namespace

// The pause button stops the calendar and the ripening; the close button
// goes on from the same day, so the month ends exactly as many frames later
// as the frame step was held. A chestnut thrown just before the pause lands
// while the popup is open and is judged, and counted, once play resumes.
TEST(PlayPause, CloseGoesOnFromWherePauseStopped) {
    // Into the basket and then straight down: still inside the window
    // however late it is judged. The first seed from 4 on whose held play
    // has such a chestnut.
    std::optional<HeldPlay> held;
    std::optional<Drag> drag;
    for (int seed = 4; seed < 24 && !drag; ++seed) {
        held = holdAfterQuota(2027, 3, seed);
        if (!held) continue;
        drag = aimAny(chestnuts(held->tree), [](const Drag& d) -> std::optional<float> {
            if (!intoBasket(d) || std::abs(d.drift) > 1e-4f) return std::nullopt;
            return *intoBasket(d);
        });
    }
    ASSERT_TRUE(drag) << "no chestnut can be dropped straight into the basket";

    SimRun r = SimRun::run(held->prefix + drag->script() + "press btn_pause\ntree\nwait 3\ntree\n" +
                               "press btn_close\n" + frames(kCloseFrames + 4) + "tree\nwait 30\n",
                           held->options);
    ASSERT_EQ(r.status, 0) << r.trace;
    std::vector<int64_t> clicked = clicks(r);
    ASSERT_EQ(clicked.size(), 2u);
    const int64_t paused = clicked[0], closed = clicked[1];
    ASSERT_EQ(paused, held->at + 5) << "the pause came right after the lift";
    // The frame step stays away from the pause's frame until the one after
    // the popup has shrunk away.
    const int64_t held_frames = closed + kCloseFrames + 1 - paused;

    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_EQ(dayText(trees[0]), dayText(trees[1])) << "the calendar ran while paused";
    EXPECT_FALSE(ripened(trees[0], trees[1])) << "chestnuts ripened while paused";
    EXPECT_EQ(dayText(trees[2]), dayText(trees[1])) << "close starts the same day again";

    std::vector<Catch> after;
    for (const Catch& c : catches(r))
        if (c.frame > held->at) after.push_back(c);
    ASSERT_EQ(after.size(), 1u) << "the chestnut thrown before the pause counts";
    EXPECT_GT(after[0].frame, closed + kCloseFrames);
    EXPECT_LE(after[0].frame, closed + kCloseFrames + 2);
    EXPECT_GT(after[0].band, 0);

    std::vector<MonthEnd> ends = monthEnds(r);
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends[0].frame, held->monthEnd + held_frames);
}

// Retry leaves the paused play for a fresh one: a new screen with the flip,
// its opening from the start, a new tally, and no how-to panel again.
TEST(PlayPause, RetryStartsAFreshPlay) {
    std::optional<HeldPlay> held = holdAfterQuota(2027, 3, 4);
    ASSERT_TRUE(held) << "the player did not reach the first quota";
    SimRun r =
        SimRun::run(held->prefix + "press btn_pause\nframes 30\npress btn_retry\nwait 9\ntree\n",
                    held->options);
    ASSERT_EQ(r.status, 0) << r.trace;
    std::vector<int64_t> clicked = clicks(r);
    ASSERT_EQ(clicked.size(), 2u);
    const int64_t retried = clicked[1] + kCloseFrames;

    std::vector<json> scenes = r.of("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "FallLayer");
    EXPECT_EQ(scenes[1]["via"], "flip");
    EXPECT_EQ(scenes[1]["f"].get<int64_t>(), retried);
    for (const auto& e : r.of("store"))
        EXPECT_NE(e["key"], "init_play");

    std::vector<int64_t> added;
    for (int64_t f : soundFrames(r, 16))
        if (f > retried) added.push_back(f);
    ASSERT_EQ(added.size(), 8u);
    EXPECT_EQ(added[0], retried + kOpeningFrames);

    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(moneyText(trees[0]), "0") << "the new play has no money yet";
    EXPECT_EQ(quotaText(trees[0]), "2,000");
    EXPECT_EQ(monthText(trees[0]), "3");
}

// Going to the background stops the whole frame loop, so the calendar goes
// on afterwards exactly where it was; coming back restarts the ripening
// timer in any state, also while the pause popup is open, but never the
// calendar.
TEST(PlayPause, BackgroundAndForegroundRestartOnlyTheRipening) {
    const auto options = playOptions("2027-03-01", 6);
    const int64_t end = firstMonthEnd(31);
    const int64_t away = 100;

    SimRun loop = SimRun::run("frames 600\nbackground\n" + frames(away) + "foreground\n" +
                                  frames(end + away - 600 + 5),
                              options);
    ASSERT_EQ(loop.status, 0) << loop.trace;
    EXPECT_EQ(logFrames(loop, "doEnd"), std::vector<int64_t>{end + away});

    // Paused while the chestnuts are young: only the timer could ripen them.
    struct Case {
        const char* name;
        bool returns;
    } cases[] = {{"paused", false}, {"paused, away and back", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string lifecycle = c.returns ? "background\n" + frames(away) + "foreground\n" : "";
        SimRun r = SimRun::run("frames 480\npress btn_pause\n" + lifecycle +
                                   "tree\nwait 6\ntree\n" + "press btn_close\n" + frames(end + 10),
                               options);
        ASSERT_EQ(r.status, 0) << r.trace;
        auto trees = r.of("tree");
        ASSERT_EQ(trees.size(), 2u);
        EXPECT_EQ(dayText(trees[0]), dayText(trees[1])) << "the calendar ran while paused";
        ASSERT_EQ(chestnuts(trees[0]).size(), 8u);
        EXPECT_EQ(ripened(trees[0], trees[1]), c.returns);

        std::vector<int64_t> clicked = clicks(r);
        ASSERT_EQ(clicked.size(), 2u);
        int64_t stopped = clicked[1] + kCloseFrames + 1 - clicked[0];
        std::vector<int64_t> ended = logFrames(r, "doEnd");
        ASSERT_FALSE(ended.empty());
        EXPECT_EQ(ended[0], end + stopped);
    }
}
