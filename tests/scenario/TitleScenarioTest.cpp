#include "TitleTrace.h"

#include <gtest/gtest.h>

// The launch flow and the title screen: splash, first-launch hand-over to
// help, the landing of the start buttons, the start of a play with either
// basket, the sound switch and the buttons that leave the title.

using namespace title;

namespace {

/// The title's start button of `picture` in a tree (its ButtonEx node).
const json& startButton(const json& root, const char* picture) {
    static const json none = json::object({{"pos", {0, 0}}});
    const json* b = buttonWith(root, picture);
    return b ? *b : none;
}
float yOf(const json& node) {
    return node["pos"][1].get<float>();
}

// A later launch's drop ends 0.2 s after the title has appeared.
constexpr int64_t kDropEnds = kTitleAppeared + 12;

} // namespace

TEST(LaunchFlow, FirstLaunchGoesFromSplashToTitleToHelpWithoutLanding) {
    std::string store = storePath("first");
    SimRun r = SimRun::run(frames(120) + "press btn_close\n" + frames(120),
                           {"--date", "2027-03-01", "--seed", "1", "--store", store});
    ASSERT_EQ(r.status, 0);

    auto scenes = r.of("scene");
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(scenes[0]["name"], "SplashScene");
    EXPECT_EQ(scenes[0]["f"], 0);
    EXPECT_EQ(scenes[1]["name"], "TopScene");
    EXPECT_EQ(scenes[1]["via"], "fade");
    EXPECT_EQ(scenes[1]["f"], kTitleRequested);
    EXPECT_EQ(scenes[2]["name"], "HelpScene");
    EXPECT_EQ(scenes[2]["via"], "flip");
    EXPECT_EQ(scenes[2]["f"], kTitleAppeared) << "help opens when the title has appeared";

    // The first-launch flag, then the sound switch, both when the title appeared.
    auto init = storeWrites(r, "init");
    auto sound = storeWrites(r, "sound_effect");
    ASSERT_EQ(init.size(), 1u);
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_EQ(init[0], (std::pair<int64_t, json>{kTitleAppeared, true}));
    EXPECT_EQ(sound[0], (std::pair<int64_t, json>{kTitleAppeared, true}));
    // The splash's title does not count down; the help's close button does.
    auto countdown = storeWrites(r, "should_news_count");
    ASSERT_EQ(countdown.size(), 2u);
    EXPECT_EQ(countdown[0].second, 20);
    EXPECT_EQ(countdown[1].second, 19);

    // Only the title reached from help lands its buttons.
    EXPECT_EQ(scenes[3]["name"], "TopScene");
    EXPECT_EQ(scenes[3]["via"], "flip");
    int64_t secondTitle = scenes[3]["f"].get<int64_t>();
    EXPECT_EQ(soundFrames(r, "kuri_land.mp3"), (std::vector<int64_t>{secondTitle + 30 + 12}));
    EXPECT_EQ(hostFrames(r, "setupAppview"), (std::vector<int64_t>{kTitleRequested, secondTitle}));
    std::filesystem::remove(store);
}

TEST(LaunchFlow, LaterLaunchLandsTheButtonsAndTakesPressesFromOnePointTwoSeconds) {
    // Trees: before the drop, at its end (first hop up), a hop down and the
    // fourth hop down.
    std::string script = frames(kTitleAppeared) + "tree\n" + frames(kDropEnds - kTitleAppeared) +
                         "tree\n" + frames(6) + "tree\n" +
                         frames(kTitleAppeared + 54 - kDropEnds - 6) + "tree\n";
    // A tap whose touch goes down in the frame the stamp ends finds the
    // buttons still disabled; in the next frame the press counts.
    script += tapAt(kTitleAppeared + 54, kEnabled, kNormalX, kStartY) + "tree\n";
    SimRun r =
        SimRun::run(script + tapAt(kEnabled + 1, kEnabled + 2, kNormalX, kStartY), laterLaunch());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(storeWrites(r, "init").size(), 1u) << "only the progress set before launch";
    EXPECT_EQ(sceneFrames(r, "HelpScene").size(), 0u);
    EXPECT_EQ(soundFrames(r, "kuri_land.mp3"), (std::vector<int64_t>{kDropEnds}));

    auto t = trees(r);
    ASSERT_EQ(t.size(), 5u);
    struct Expect {
        const char* when;
        float y; // both buttons' centre
        int tagOpacity;
        float tagScale;
    } expect[] = {
        {"waiting", 480 + 320 - 37.5f, 0, 10}, {"first hop up", kStartY + 4, 0, 10},
        {"first hop down", kStartY, 0, 10},    {"fourth hop down", kStartY, 0, 10},
        {"stamped", kStartY, 255, 1},
    };
    for (size_t i = 0; i < std::size(expect); ++i) {
        const auto& e = expect[i];
        for (const char* picture : {"kuri_normal", "kuri_large"})
            EXPECT_FLOAT_EQ(yOf(startButton(t[i], picture)), e.y) << e.when << " " << picture;
        for (const char* tag : {"huda_normal", "huda_large"}) {
            const json* huda = spriteWith(t[i], tag);
            ASSERT_NE(huda, nullptr);
            EXPECT_EQ((*huda)["opacity"], e.tagOpacity) << e.when << " " << tag;
            EXPECT_FLOAT_EQ((*huda)["scale"][0].get<float>(), e.tagScale) << e.when << " " << tag;
        }
    }
    // The press in the stamp's last frame did nothing: no click, no start.
    std::vector<int64_t> starts = logFrames(r, "onClickPlayNormal");
    EXPECT_EQ(starts, (std::vector<int64_t>{kEnabled + 3}));
    EXPECT_EQ(soundFrames(r, "click.mp3"), starts);
}

TEST(TitleScreen, PressesDuringTheLandingDoNothing) {
    std::string script;
    int64_t now = 0;
    // During the drop, the hops and the stamp.
    for (int64_t f : {kTitleAppeared + 5, kTitleAppeared + 30, kTitleAppeared + 65}) {
        script += tapAt(now, f, kNormalX, kStartY) + tapAt(f + 1, f + 2, kLargeX, kStartY);
        now = f + 3;
    }
    SimRun r = SimRun::run(script + frames(60), laterLaunch());
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(soundFrames(r, "click.mp3").empty());
    EXPECT_TRUE(logFrames(r, "onClickPlayNormal").empty());
    EXPECT_TRUE(logFrames(r, "onClickPlayLarge").empty());
    EXPECT_TRUE(sceneFrames(r, "FallLayer").empty());
}

TEST(TitleScreen, AStartRequestsThePlayOnceAndLater0Point9Seconds) {
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "normal");
        float x = large ? kLargeX : kNormalX, other = large ? kNormalX : kLargeX;
        const char* pressed = large ? "kuri_large" : "kuri_normal";
        const char* still = large ? "kuri_normal" : "kuri_large";
        int64_t down = kEnabled + 5, press = down + 1;
        // The pressed button's first shake step, then presses on both buttons
        // during the shake and during the flight.
        std::string script = tapAt(0, down, x, kStartY) + "tree\n" +
                             tapAt(press + 1, press + 10, other, kStartY) +
                             tapAt(press + 11, press + 20, x, kStartY) +
                             tapAt(press + 21, press + 44, other, kStartY) + "tree\n" +
                             "until FallLayer 2\npress btn_ok\nframes 2\ntree\n";
        // The play shows its how-to panel: this player has never played.
        SimRun r = SimRun::run(script, laterLaunch());
        ASSERT_EQ(r.status, 0);

        EXPECT_EQ(logFrames(r, large ? "onClickPlayLarge" : "onClickPlayNormal"),
                  (std::vector<int64_t>{press}));
        EXPECT_TRUE(logFrames(r, large ? "onClickPlayNormal" : "onClickPlayLarge").empty());
        EXPECT_EQ(clickFrames(r, large ? "play_large" : "play"), (std::vector<int64_t>{press}));
        EXPECT_EQ(soundFrames(r, "kuri_fly.mp3"), (std::vector<int64_t>{press + 42}));
        EXPECT_EQ(sceneFrames(r, "FallLayer"), (std::vector<int64_t>{press + 54}));
        auto clicks = soundFrames(r, "click.mp3");
        std::erase_if(clicks, [&](int64_t f) { return f >= press + 54; }); // the how-to's OK
        EXPECT_EQ(clicks, (std::vector<int64_t>{press})) << "later presses make no sound either";

        auto t = trees(r);
        ASSERT_EQ(t.size(), 3u);
        EXPECT_FLOAT_EQ(yOf(startButton(t[0], pressed)), kStartY - 4) << "shaken down at once";
        EXPECT_FLOAT_EQ(yOf(startButton(t[0], still)), kStartY);
        EXPECT_GT(yOf(startButton(t[1], pressed)), kStartY) << "flying off the top";
        EXPECT_FLOAT_EQ(yOf(startButton(t[1], still)), kStartY) << "the other keeps still";
        // The play uses the basket of the button pressed.
        EXPECT_NE(spriteWith(t[2], large ? "res/play/basket_large" : "res/play/basket@"), nullptr);
        EXPECT_EQ(spriteWith(t[2], large ? "res/play/basket@" : "res/play/basket_large"), nullptr);
    }
}

TEST(TitleScreen, SoundSwitchFlipsTheStoredSwitchAndTheWave) {
    std::string store = storePath("sound");
    // Off (the click heard), on (silent), off again; then a launch with
    // sound off shows no wave.
    std::string script = tapAt(0, 50, kVolumeX, kVolumeY) + "tree\n" +
                         tapAt(51, 60, kVolumeX, kVolumeY) + "tree\n" +
                         tapAt(61, 70, kVolumeX, kVolumeY);
    SimRun r = SimRun::run(script, laterLaunch(store));
    ASSERT_EQ(r.status, 0);
    auto writes = storeWrites(r, "sound_effect");
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0], (std::pair<int64_t, json>{51, false}));
    EXPECT_EQ(writes[1], (std::pair<int64_t, json>{61, true}));
    EXPECT_EQ(writes[2], (std::pair<int64_t, json>{71, false}));
    EXPECT_EQ(soundFrames(r, "click.mp3"), (std::vector<int64_t>{51, 71}));
    EXPECT_EQ(storeWrites(r, "init").size(), 1u) << "only the progress set before launch";
    auto t = trees(r);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ((*spriteWith(t[0], "vol_wave"))["visible"], false);
    EXPECT_EQ((*spriteWith(t[1], "vol_wave"))["visible"], true);

    SimRun later = SimRun::run(frames(kTitleAppeared + 1) + "tree\n", laterLaunch(store));
    ASSERT_EQ(later.status, 0);
    auto lt = trees(later);
    ASSERT_EQ(lt.size(), 1u);
    EXPECT_EQ((*spriteWith(lt[0], "vol_wave"))["visible"], false);
    // The landing is silent with sound off.
    std::filesystem::remove(store);
}

TEST(TitleScreen, TheSharedFrameOpensEitherCollectionByItsSign) {
    // The hidden-collection button lies over the collection button on the
    // same frame and takes the presses on its plank (the frame's centre);
    // the collection sign at the top of the frame still opens the collection.
    struct Case {
        float y;
        const char* label;
        const char* screen;
    } cases[] = {
        {kCollectionY, "ura_collection", "UraCollectionScene"},
        {480 - 333 - 40, "collection", "CollectionScene"},
    };
    for (const auto& c : cases) {
        SimRun r =
            SimRun::run(tapAt(0, kEnabled + 2, kCollectionX, c.y) + frames(40), laterLaunch());
        ASSERT_EQ(r.status, 0) << c.label;
        EXPECT_EQ(clickFrames(r, c.label), (std::vector<int64_t>{kEnabled + 3})) << c.label;
        EXPECT_EQ(sceneFrames(r, c.screen), (std::vector<int64_t>{kEnabled + 3})) << c.label;
        EXPECT_EQ(r.of("scene").back()["via"], "flip") << c.label;
    }
    SimRun r =
        SimRun::run(tapAt(0, kEnabled + 2, kCollectionX, kCollectionY) + frames(40), laterLaunch());
    EXPECT_TRUE(clickFrames(r, "collection").empty()) << "one event per press";
}

TEST(TitleScreen, HelpButtonOpensHelpAndItsCloseButtonBringsANewTitle) {
    SimRun r = SimRun::run(tapAt(0, kEnabled + 2, 32, 406) +
                               "until HelpScene 2\npress btn_close\nuntil TopScene 2\n",
                           laterLaunch());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(clickFrames(r, "help"), (std::vector<int64_t>{kEnabled + 3}));
    EXPECT_EQ(sceneFrames(r, "HelpScene"), (std::vector<int64_t>{kEnabled + 3}));
    auto titles = sceneFrames(r, "TopScene");
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(hostFrames(r, "setupAppview").size(), 2u);
}

TEST(TitleScreen, AppListOverTheTitleAndBackWithoutLandingAgain) {
    // The popup, a press on a start button it covers, its app-list button,
    // the app list, its close bar; then a start.
    std::string script = tapAt(0, kEnabled + 2, kAppliX, kAppliY) + frames(40) + "tree\n" + "tap " +
                         std::to_string(kNormalX) + " " + std::to_string(kStartY) + "\n" +
                         "press result/appli/btn_appli\n" + frames(40) + "tree\n" +
                         "press res/appli/btn_close\n" + frames(30) + "tree\n" + "tap " +
                         std::to_string(kNormalX) + " " + std::to_string(kStartY) + "\n";
    SimRun r = SimRun::run(script, laterLaunch());
    ASSERT_EQ(r.status, 0);

    int64_t opened = kEnabled + 3;
    EXPECT_EQ(clickFrames(r, "appli"), (std::vector<int64_t>{opened}));
    auto applist = clickFrames(r, "applist");
    ASSERT_EQ(applist.size(), 1u);
    EXPECT_GT(applist[0], opened + 30) << "when the popup has closed";
    auto t = trees(r);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_TRUE(holds(t[0], "AppliAlert"));
    EXPECT_TRUE(holds(t[1], "AppliLayer"));
    EXPECT_FALSE(holds(t[1], "AppliAlert")) << "the popup went when it had closed";
    EXPECT_FALSE(holds(t[2], "AppliLayer"));

    // Closed: the title appears again: its page view a second time, the ad
    // banner back, and no second landing.
    auto views = hostFrames(r, "setupAppview");
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0], kTitleRequested);
    int64_t closed = views[1];
    EXPECT_GT(closed, applist[0]);
    auto banners = hostFrames(r, "showDomobBanner");
    EXPECT_NE(std::find(banners.begin(), banners.end(), closed), banners.end());
    EXPECT_EQ(soundFrames(r, "kuri_land.mp3"), (std::vector<int64_t>{kDropEnds}));
    EXPECT_FLOAT_EQ(yOf(startButton(t[2], "kuri_normal")), kStartY);

    // The press under the popup did nothing; the one after it starts a play.
    auto starts = logFrames(r, "onClickPlayNormal");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_GT(starts[0], closed);
}

TEST(TitleScreen, AppListPopupCloseButtonOnlyRemovesThePopup) {
    SimRun r = SimRun::run(tapAt(0, kEnabled + 2, kAppliX, kAppliY) + frames(40) +
                               "press result/appli/btn_close\n" + frames(20) + "tree\n",
                           laterLaunch());
    ASSERT_EQ(r.status, 0);
    auto t = trees(r);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_FALSE(holds(t[0], "AppliAlert"));
    EXPECT_FALSE(holds(t[0], "AppliLayer"));
    size_t events = 0;
    for (const auto& h : r.of("host"))
        events += h["method"] == "setupEvent";
    EXPECT_EQ(events, 1u) << "only the appli press";
    EXPECT_EQ(r.of("scene").size(), 2u) << "no navigation";
    EXPECT_EQ(hostFrames(r, "setupAppview").size(), 1u);
}
