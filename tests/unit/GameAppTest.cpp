/*
 * Exercises the game object's stored settings, its navigation and its sound requests, along with
 * the pure rules that pace the rating prompt and the result advertising. The settings, navigation
 * and sound suites are aliases of one fixture, so each test starts with a new settings store, an
 * empty trace and a new app. Values are written through the app and read back through its getters
 * or straight from the store, while screens, host calls and sounds are seen through the director
 * and the trace. The pacing rules take a stored counter and return a decision plus the counter to
 * store next, so their tests need no app.
 */
#include "App/PromptPacing.h"
#include "App/ScreenRegistry.h"
#include "GameFixture.h"
#include "engine/files/FileUtils.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

using GameAppSettings = GameFixture;

// The fixture opens an empty store, so each value here is the getter's own fallback. The -1 for
// the review count matters: the pacing rule answers it with a prompt, so the first result asks for
// a rating.
TEST_F(GameAppSettings, AbsentKeysReadTheirDefaults) {
    EXPECT_FALSE(app->getInit());
    EXPECT_TRUE(app->getSeEnable());
    EXPECT_FALSE(app->getInitPlay());
    EXPECT_FALSE(app->getInitCollection());
    EXPECT_FALSE(app->getInitUraCollection());
    EXPECT_EQ(app->getReviewCount(), -1);
    EXPECT_EQ(app->getShouldNewsCount(), 0);
    EXPECT_EQ(app->getBestSelf(), 0);
    EXPECT_EQ(app->getHasCollectionCount(3), 0);
    EXPECT_FALSE(app->getHasCollection(3));
    EXPECT_EQ(app->getHasUraCollectionCount(3), 0);
    EXPECT_EQ(engine::SettingsStore::shared().getInt("key_count_result", 0), 0);
}

// The numbers differ from each other and from the fallbacks given to the store, so a swapped or
// missing key fails the test. Reading the store directly pins the key names, on which settings
// already saved by players depend.
TEST_F(GameAppSettings, WritesLandUnderTheirKeys) {
    app->saveInit();
    app->saveInitPlay();
    app->saveInitColletion();
    app->saveInitUraColletion();
    app->saveReviewCount(3);
    app->saveShouldNewsCount(20);
    app->saveBestSelf(12000);
    auto& store = engine::SettingsStore::shared();
    for (const char* key :
         {"init", "sound_effect", "init_play", "init_collection", "init_ura_collection"})
        EXPECT_TRUE(store.getBool(key, false)) << key;
    EXPECT_EQ(store.getInt("review_count", 0), 3);
    EXPECT_EQ(store.getInt("should_news_count", 0), 20);
    EXPECT_EQ(store.getInt("best_self_price", 0), 12000);
    // saveInit writes the two flags in this order.
    auto writes = trace.matching({"\"ev\":\"store\""});
    // The saves after saveInit add store lines too, hence "at least two". ASSERT leaves the test
    // here, before writes[0] and writes[1] could index an empty vector.
    ASSERT_GE(writes.size(), 2u);
    EXPECT_NE(writes[0].find("\"key\":\"init\""), std::string::npos);
    EXPECT_NE(writes[1].find("\"key\":\"sound_effect\",\"value\":true"), std::string::npos);
}

// saveSeEnable flips the current value instead of taking one. With no key stored the switch reads
// as true, so the first call must write false and the second true.
TEST_F(GameAppSettings, SoundSwitchTogglesFromItsDefault) {
    app->saveSeEnable();
    EXPECT_FALSE(app->getSeEnable());
    // The fallback is true here, so a false result proves that the key was really written.
    EXPECT_FALSE(engine::SettingsStore::shared().getBool("sound_effect", true));
    app->saveSeEnable();
    EXPECT_TRUE(app->getSeEnable());
}

// Each entry has its own key, made of a prefix and its number, and the two collections use
// different prefixes. Two harvests of entry 3 give 2, and its ura count stays at 0 until its own
// save; entry 7 stays untouched.
TEST_F(GameAppSettings, CollectionCountsAddUpPerEntryAndPerCollection) {
    EXPECT_FALSE(app->getHasCollection(3));
    app->saveHasCollection(3);
    EXPECT_EQ(engine::SettingsStore::shared().getInt("has_collection_3", 0), 1);
    app->saveHasCollection(3);
    EXPECT_EQ(app->getHasCollectionCount(3), 2);
    EXPECT_TRUE(app->getHasCollection(3));
    EXPECT_FALSE(app->getHasUraCollection(3));
    app->saveHasUraCollection(3);
    EXPECT_EQ(engine::SettingsStore::shared().getInt("has_ura_collection_3", 0), 1);
    EXPECT_EQ(app->getHasCollectionCount(3), 2);
    EXPECT_EQ(app->getHasCollectionCount(7), 0);
}

// Adding one saturates at INT32_MAX, where a plain increment would be signed overflow. Owned means
// a count above 0, so a stored -1 becomes 0 after a harvest and still reads as not owned.
TEST_F(GameAppSettings, CollectionCountsAtTheEdgesOfTheirRangeNeverWrap) {
    // Stored count -> count after one more harvest, and whether it is owned then.
    struct Case {
        int32_t stored;
        int32_t next;
        bool owned;
    } cases[] = {
        {INT32_MAX, INT32_MAX, true},
        {INT32_MAX - 1, INT32_MAX, true},
        {0, 1, true},
        {-1, 0, false},
        {INT32_MIN, INT32_MIN + 1, false},
    };
    auto& store = engine::SettingsStore::shared();
    for (const auto& c : cases) {
        // Adds the stored count to the message of a failure in this round, as the expectations
        // below don't print it.
        SCOPED_TRACE(c.stored);
        // The starting count goes straight into the store, since the app's own save just adds one
        // and could not reach these values in a test.
        store.setInt("has_collection_4", c.stored);
        store.setInt("has_ura_collection_4", c.stored);
        app->saveHasCollection(4);
        app->saveHasUraCollection(4);
        EXPECT_EQ(app->getHasCollectionCount(4), c.next);
        EXPECT_EQ(app->getHasUraCollectionCount(4), c.next);
        EXPECT_EQ(app->getHasCollection(4), c.owned);
        EXPECT_EQ(app->getHasUraCollection(4), c.owned);
    }
}

// Both rules must stay inside int for whatever an old or damaged store holds. The review rule
// counts down while the count is above 1 and otherwise prompts and stores 3, so INT32_MIN is
// replaced and not decremented.
TEST(PromptPacing, StoredCountersAtTheEdgesOfTheirRangeNeverWrap) {
    struct Review {
        int stored;
        bool prompt;
        int next;
    } reviews[] = {
        {INT32_MAX, false, INT32_MAX - 1}, {2, false, 1},       {1, true, 3}, {-1, true, 3},
        {INT32_MIN + 1, true, 3},          {INT32_MIN, true, 3}};
    // The rows around the threshold show the split: 2 stays quiet and stores 1, while 1 prompts
    // and stores 3.
    for (const auto& c : reviews) {
        auto d = decideReviewPrompt(c.stored);
        EXPECT_EQ(d.prompt, c.prompt) << c.stored;
        EXPECT_EQ(d.store, c.next) << c.stored;
    }
    // The advertising cycle: due on an even count; past 5 it starts again at 0.
    struct Cycle {
        int stored;
        bool interstitial;
        int next;
    } cycles[] = {{INT32_MAX, false, 0},
                  {INT32_MAX - 1, true, 0},
                  {6, true, 0},
                  {5, false, 0},
                  {4, true, 5},
                  {-1, false, 0},
                  {INT32_MIN, true, INT32_MIN + 1}};
    // The interstitial depends on the count as stored, before it advances. So 4 shows one and
    // stores 5, while 5 shows none and wraps to 0. INT32_MAX must wrap without first being
    // incremented, and the odd -1 checks parity below zero, where C++ gives -1 % 2 as -1.
    for (const auto& c : cycles) {
        auto d = advanceResultAdCycle(c.stored);
        EXPECT_EQ(d.interstitial, c.interstitial) << c.stored;
        EXPECT_EQ(d.store, c.next) << c.stored;
    }
}

// After a prompt the counter is 3, and the next results take it to 2 and then 1 without asking.
// The result that finds 1 prompts again, which makes every third one. Zero and negative counts
// prompt at once.
TEST(PromptPacing, RatingPromptComesFirstThenEveryThirdThenAfter2000) {
    struct Case {
        int stored;
        bool prompt;
        int next;
    } cases[] = {{-1, true, 3}, {1, true, 3},  {0, true, 3},
                 {3, false, 2}, {2, false, 1}, {-7, true, 3}};
    for (const auto& c : cases) {
        auto d = decideReviewPrompt(c.stored);
        EXPECT_EQ(d.prompt, c.prompt) << c.stored;
        EXPECT_EQ(d.store, c.next) << c.stored;
    }
    // After "stop asking": 1999 quiet results, the prompt on the 2000th.
    int n = kReviewCountAfterStopAsking;
    int quiet = 0;
    // The loop has no limit of its own; it ends because each quiet result lowers the counter by
    // one. Counts 2000 down to 2 are quiet, which makes 1999 rounds, and the count of 1 prompts.
    for (;;) {
        auto d = decideReviewPrompt(n);
        n = d.store;
        if (d.prompt) break;
        ++quiet;
    }
    EXPECT_EQ(quiet, 1999);
}

// Seven rounds are one more than the cycle's six, so the last round shows that the wrap to 0 leads
// into the same sequence again. Counts 0, 2 and 4 show the interstitial.
TEST(PromptPacing, ResultAdvertisingCyclesThroughSixScreens) {
    int c = 0;
    std::vector<int> stored;
    std::vector<bool> shown;
    for (int i = 0; i < 7; ++i) {
        auto d = advanceResultAdCycle(c);
        shown.push_back(d.interstitial);
        // The returned count is recorded and also becomes the input of the next round, as it would
        // after being saved and read again.
        stored.push_back(c = d.store);
    }
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false, true}));
}

using GameAppNavigation = GameFixture;

// Each visit to the title takes one off the countdown while it is above 1; at 1 or below it starts
// again at 20. So 2 gives 1, and 1 gives 20 without 0 being stored in between.
TEST_F(GameAppNavigation, TitleCountdownRestartsAtTwenty) {
    struct Case {
        int stored;
        int next;
    } cases[] = {{1, 20}, {0, 20}, {-3, 20}, {7, 6}, {20, 19}, {2, 1}};
    for (const auto& c : cases) {
        app->saveShouldNewsCount(c.stored);
        app->showMain();
        EXPECT_EQ(app->getShouldNewsCount(), c.next) << c.stored;
    }
}

// Launch must do the whole setup by itself, because the fixture leaves the director without a view
// and the search paths empty.
TEST_F(GameAppNavigation, LaunchConfiguresTheViewAndStoresTheCountdown) {
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    auto& director = engine::Director::instance();
    ASSERT_NE(director.view(), nullptr);
    EXPECT_EQ(director.view()->name(), "My Game");
    EXPECT_EQ(director.designSize(), engine::Size(320, 480));
    EXPECT_EQ(director.contentScaleFactor(), 2.0f);
    EXPECT_EQ(director.frameInterval(), engine::kTicksPerSecond / 60);
    // Nothing was stored before, so the countdown read as 0 and the launch restarted it at 20.
    EXPECT_EQ(app->getShouldNewsCount(), 20);
    const auto& paths = engine::FileUtils::instance().searchPaths();
    // The size is asserted first because the next line indexes the first and last of the four
    // paths.
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_TRUE(paths[0].ends_with("data") && paths[3].ends_with("sound_play"));
    EXPECT_NE(director.runningScene(), nullptr);
}

// A new fall must start from an empty tally, both in the total and in the single months. The
// values set first give the reset something to clear, and the collection id shows that the reset
// stops at the tally.
TEST_F(GameAppNavigation, ShowFallReplacesTheTally) {
    app->monthResultData().total.price = 500;
    app->monthResultData().months[3].rareCount = 2;
    app->session().collectionId = 7;
    app->showFall();
    EXPECT_EQ(app->monthResultData().total, ResultData{});
    EXPECT_EQ(app->monthResultData().months[3], ResultData{});
    EXPECT_EQ(app->collectionId(), 7) << "navigation leaves the award alone";
}

TEST_F(GameAppNavigation, EachNavigationOpensItsScreen) {
    ASSERT_TRUE(haveResources()) << "resource pack not built: the build makes it";
    // Not the first launch: the title would open the help screen by itself.
    app->saveInit();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    // One app walks through all the rows, so each screen is opened from the one before it. Among
    // the result numbers, 1 has its own screen, while 2 and 0 both lead to Result2Scene.
    struct Case {
        const char* name;
        std::function<void()> go;
        const char* screen;
    } cases[] = {
        {"showMain", [&] { app->showMain(); }, "TopScene"},
        {"showFall", [&] { app->showFall(); }, "FallLayer"},
        {"showResult", [&] { app->showResult(); }, "Result0Scene"},
        {"showResultSecne(1)", [&] { app->showResultSecne(1); }, "Result1Scene"},
        {"showResultSecne(2)", [&] { app->showResultSecne(2); }, "Result2Scene"},
        {"showResultSecne(0)", [&] { app->showResultSecne(0); }, "Result2Scene"},
        {"showCollection", [&] { app->showCollection(); }, "CollectionScene"},
        {"showUraCollection", [&] { app->showUraCollection(); }, "UraCollectionScene"},
        {"showHelp", [&] { app->showHelp(); }, "HelpScene"},
    };
    for (const auto& c : cases) {
        c.go();
        // Stepping 40 frames gives the change of scene time to finish before the running scene is
        // read.
        frames(40);
        engine::Scene* scene = engine::Director::instance().runningScene();
        ASSERT_NE(scene, nullptr) << c.name;
        ASSERT_FALSE(scene->children().empty()) << c.name;
        // Screens are the first child of a plain scene, so the child's type name tells which one
        // is open.
        EXPECT_STREQ(scene->children().front()->typeName(), c.screen) << c.name;
    }
}

// Pins the order of the table as well as its names, since entries can be reached by index. An
// unknown name gives null, and the first index past the end gives an empty string.
TEST(ScreenTable, NamesEveryScreenOnce) {
    const char* names[] = {"SplashScene",  "TopScene",        "HelpScene",
                           "FallLayer",    "Result0Scene",    "Result1Scene",
                           "Result2Scene", "CollectionScene", "UraCollectionScene"};
    // With equal counts the loop below covers the whole registry, and an extra entry can't go
    // unnoticed.
    ASSERT_EQ(ScreenRegistry::count(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_STREQ(ScreenRegistry::nameAt(i), names[i]);
        ASSERT_NE(ScreenRegistry::find(names[i]), nullptr) << names[i];
        EXPECT_EQ(ScreenRegistry::find(names[i])->name, ScreenRegistry::nameAt(i));
    }
    EXPECT_EQ(ScreenRegistry::find("NoSuchScreen"), nullptr);
    EXPECT_STREQ(ScreenRegistry::nameAt(std::size(names)), "");
}

// Going to the background stops the director and coming back starts it again. The trace covers the
// whole test, so a count of 1 also shows that launching and pausing asked for no interstitial.
TEST_F(GameAppNavigation, ForegroundAlwaysAsksForAnInterstitial) {
    app->applicationDidFinishLaunching();
    app->applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::instance().isAnimating());
    app->applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::instance().isAnimating());
    EXPECT_EQ(trace.matching({"\"method\":\"showDomobInterstitial\""}).size(), 1u);
}

using GameAppSound = GameFixture;

TEST_F(GameAppSound, EffectsFollowTheSwitchOnEveryRequest) {
    ASSERT_TRUE(haveResources()) << "resource pack not built: the build makes it";
    // This test doesn't launch the app, which would set the search paths, so the sound folder is
    // added by hand.
    engine::FileUtils::instance().addSearchPath("sound");
    auto sounds = [&] { return trace.matching({"\"ev\":\"sound\""}).size(); };
    app->playSoundEffect(0);
    EXPECT_EQ(sounds(), 1u) << "on by default";
    EXPECT_EQ(trace.matching({"\"file\":\"click.mp3\""}).size(), 1u);
    app->saveSeEnable(); // off
    // Covers the ids 0 to 12 with the switch off; the sound count must stay at the one click from
    // before.
    for (int id = 0; id <= 12; ++id)
        app->playSoundEffect(id);
    EXPECT_EQ(sounds(), 1u);
    app->saveSeEnable(); // on again, seen by the very next request
    app->playSoundEffect(11);
    EXPECT_EQ(trace.matching({"\"file\":\"don.mp3\""}).size(), 1u);
    // 13 and -1 lie just outside the ids and must be ignored even with the switch on. The total
    // stays at 2, the click and the don.
    app->playSoundEffect(13);
    app->playSoundEffect(-1);
    EXPECT_EQ(sounds(), 2u);
}
