#include "SimRun.h"

#include <gtest/gtest.h>

// A launch, a trip to the background and back: what reaches the host and
// the settings store, and when.
TEST(LaunchScenario, BackgroundAndForegroundReachTheHostAndStore) {
    SimRun r = SimRun::run("wait 1\nbackground\nwait 2\nforeground\nwait 1\n",
                           {"--date", "2027-03-01", "--seed", "1"});
    ASSERT_EQ(r.status, 0) << r.trace;

    auto stores = r.of("store");
    ASSERT_FALSE(stores.empty());
    EXPECT_EQ(stores.front()["key"], "should_news_count");
    EXPECT_EQ(stores.front()["value"], 20);
    EXPECT_EQ(stores.front()["f"], 0) << "stored at launch";

    auto scenes = r.of("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front()["f"], 0);

    // One interstitial request, on the return to the foreground (frame 180:
    // 60 frames, then 120 in the background).
    std::vector<nlohmann::json> interstitials;
    for (const auto& h : r.of("host"))
        if (h["method"] == "showDomobInterstitial") interstitials.push_back(h);
    ASSERT_EQ(interstitials.size(), 1u);
    EXPECT_EQ(interstitials[0]["sig"], "()V");
    EXPECT_EQ(interstitials[0]["f"], 180);
}

TEST(LaunchScenario, EachLaunchStoresTheCountdownAgain) {
    std::string store = std::filesystem::temp_directory_path() / "kuri-scenario-relaunch.sqlite";
    std::filesystem::remove(store);
    for (int run = 0; run < 2; ++run) {
        SimRun r = SimRun::run("frames 1\n", {"--store", store});
        ASSERT_EQ(r.status, 0);
        // The first screen may store flags of its own; the countdown is written once.
        std::vector<nlohmann::json> stores;
        for (const auto& s : r.of("store"))
            if (s["key"] == "should_news_count") stores.push_back(s);
        ASSERT_EQ(stores.size(), 1u) << "run " << run;
        EXPECT_EQ(stores[0]["value"], 20);
    }
    std::filesystem::remove(store);
}
