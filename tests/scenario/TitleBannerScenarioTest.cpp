#include "TitleTrace.h"

#include <gtest/gtest.h>

// The title's banner page: hidden until it has loaded, hidden under popups
// and the app list and back afterwards only once it has loaded, reloaded on
// later appearances; without a reachable page it never shows and nothing
// else changes. A link followed on it loads in the banner.

using namespace title;

namespace {

bool bannerShown(const json& root) {
    const json* banner = named(root, "bannerWebView");
    return banner && (*banner)["visible"].get<bool>();
}

/// Frames at which the banner was asked to load its page.
std::vector<int64_t> bannerRequests(const SimRun& r) {
    std::vector<int64_t> out;
    for (const auto& e : r.of("log")) {
        const std::string text = e["text"];
        if (text.starts_with("onWebViewShouldStartLoading, url is ") &&
            text.ends_with("/applist/hazelpick_android.html"))
            out.push_back(e["f"]);
    }
    return out;
}

/// Built, appeared, under the popup, after it, under the app list, after it.
std::string overlaysScript() {
    return "frames 2\ntree\n" + frames(kEnabled - 2) + "tree\n" +
           tapAt(kEnabled, kEnabled + 1, kAppliX, kAppliY) + frames(40) + "tree\n" +
           "press result/appli/btn_close\n" + frames(20) + "tree\n" +
           tapAt(kEnabled + 64, kEnabled + 65, kAppliX, kAppliY) + frames(40) +
           "press result/appli/btn_appli\n" + frames(40) + "tree\n" +
           "press res/appli/btn_close\n" + frames(30) + "tree\n";
}

} // namespace

TEST(TitleBanner, ShownOnceLoadedHiddenUnderOverlaysAndReloadedOnAppearance) {
    SimRun r = SimRun::run(overlaysScript(), laterLaunch());
    ASSERT_EQ(r.status, 0);
    auto t = trees(r);
    ASSERT_EQ(t.size(), 6u);
    const char* when[] = {"built",           "appeared",       "under the popup",
                          "after the popup", "under the list", "after the list"};
    bool shown[] = {false, true, false, true, false, true};
    for (size_t i = 0; i < t.size(); ++i)
        EXPECT_EQ(bannerShown(t[i]), shown[i]) << when[i];
    // Built, the title's appearance, and its appearance again after the list.
    auto requests = bannerRequests(r);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], kTitleRequested);
    EXPECT_EQ(requests[1], kTitleAppeared);
    EXPECT_EQ(requests[2], hostFrames(r, "setupAppview").back());
}

TEST(TitleBanner, WithoutAReachablePageItNeverShowsAndNothingElseChanges) {
    // Nothing listens on port 9 of this machine: every load fails.
    auto options = laterLaunch();
    options.insert(options.end(), {"--web-base", "http://127.0.0.1:9"});
    SimRun r = SimRun::run(overlaysScript() + "tap " + std::to_string(kNormalX) + " " +
                               std::to_string(kStartY) + "\nuntil FallLayer 3\n",
                           options);
    ASSERT_EQ(r.status, 0);
    for (const json& root : trees(r))
        EXPECT_FALSE(bannerShown(root));
    // Asked once and never reloaded, the failure logged.
    EXPECT_EQ(bannerRequests(r), (std::vector<int64_t>{kTitleRequested}));
    size_t failures = 0;
    for (const auto& e : r.of("log"))
        failures += e["text"] == "onWebViewDidFailLoading, url is "
                                 "http://127.0.0.1:9/applist/hazelpick_android.html";
    EXPECT_EQ(failures, 1u);
    // The title works as it does with its banner.
    EXPECT_EQ(soundFrames(r, "kuri_land.mp3"), (std::vector<int64_t>{kTitleAppeared + 12}));
    EXPECT_EQ(clickFrames(r, "applist").size(), 1u);
    EXPECT_EQ(hostFrames(r, "setupAppview").size(), 2u);
    EXPECT_EQ(sceneFrames(r, "FallLayer").size(), 1u);
}

// Every load of the banner goes ahead: a link followed on the shipped
// banner opens its strip page in the banner itself, one row that fits the
// strip and leads back; nothing opens over the title or in the browser.
TEST(TitleBanner, ALinkFollowedOnItLoadsInTheBanner) {
    const std::string row = "图画和音效为本游戏自制，字体与程序库来自自由软件。点这里返回";
    SimRun r = SimRun::run(frames(kEnabled) + "tap 160 456\n" + frames(10) + "tree\n" + "press " +
                               row + "\n" + frames(10) + "tree\n",
                           laterLaunch());
    ASSERT_EQ(r.status, 0) << r.trace;
    auto t = trees(r);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_FALSE(holds(t[0], "AppliLayer"));
    EXPECT_TRUE(bannerShown(t[0]));
    const json* strip = named(t[0], "bannerWebView");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(spriteWith(*strip, "applist/banner"), nullptr) << "the strip page, not the banner";
    // Back on the banner's own picture.
    const json* banner = named(t[1], "bannerWebView");
    ASSERT_NE(banner, nullptr);
    EXPECT_NE(spriteWith(*banner, "applist/banner"), nullptr);
    EXPECT_TRUE(hostFrames(r, "openUrl").empty());
    size_t strips = 0;
    for (const auto& e : r.of("log")) {
        const std::string text = e["text"];
        strips += text.starts_with("onWebViewDidFinishLoading, url is ") &&
                  text.ends_with("/applist/banner_credits.html");
    }
    EXPECT_EQ(strips, 1u);
}
