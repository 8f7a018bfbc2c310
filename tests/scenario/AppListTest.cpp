// The app list from the summary screen: its popup's two buttons, the page
// and where every later load goes, and the touches it keeps from the
// screen below. Pages come from a loopback server given as --web-base.
#include "../web/LoopbackServer.h"
#include "ResultScript.h"
#include "engine/render/Texture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace results;

namespace {

const std::string kPage = R"(<html><head><title>Credits</title></head><body>
<a href="/elsewhere.html">Somewhere else</a></body></html>)";

// The summary without its new-entry popup or review prompt (the countdown
// stands at 3), its buttons in place.
std::vector<std::string> summaryWithBase(const std::string& base) {
    std::vector<std::string> o = options("Result2Scene", {"review_count=3"});
    o.insert(o.end(), {"--web-base", base});
    return o;
}
const std::string kSettled = "wait 2\n";
// The popup bounces in for 30 frames and shrinks away in 12; the list
// slides in for 18.
const std::string kOpenPopup = "press result/btn_appli\nframes 31\n";
const std::string kCloseGone = "frames 13\n";
const std::string kListIn = "frames 20\n";

} // namespace

// The popup's close button only brings the banner back; its app-list button
// opens the list, which shows its page and sends a followed link to the
// browser instead of loading it. While the list is up, a tap on the share
// button below does nothing; its bar closes it and no one else is told.
TEST(AppList, FromTheSummaryTheLinkGoesToTheBrowser) {
    LoopbackServer server({{"/site/applist/android.html", {200, kPage, ""}}});
    SimRun r = SimRun::run(kSettled + kOpenPopup + "tree\npress appli/btn_close\n" + kCloseGone +
                               kOpenPopup + "press appli/btn_appli\n" + kCloseGone + kListIn +
                               "tree\ntap 291 397\npress Somewhere else\nframes 2\n" +
                               "press res/appli/btn_close\nframes 20\ntree\n",
                           summaryWithBase(server.url("/site")));
    ASSERT_EQ(r.status, 0) << r.trace;
    EXPECT_EQ(events(r, "KuriResult"), (std::vector<std::string>{"appli", "appli", "applist"}));
    const std::string page = server.url("/site/applist/android.html");
    const std::string link = server.url("/elsewhere.html");
    EXPECT_EQ(events(r, "KuriLinkdeck"), std::vector<std::string>{link});
    EXPECT_EQ(hostArgs(r, "openUrl"), std::vector<json>{json::array({link})});
    EXPECT_EQ(logs(r, "onWebViewShouldStartLoading, url is " + page).size(), 1u);
    EXPECT_EQ(logs(r, "onWebViewDidFinishLoading, url is " + page).size(), 1u);
    EXPECT_EQ(logs(r, "onWebViewShouldStartLoading, url is " + link).size(), 1u);
    EXPECT_EQ(server.requests(), std::vector<std::string>{"/site/applist/android.html"});
    EXPECT_TRUE(hostArgs(r, "wcShareImage").empty()) << "the share button under the list";

    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 3u);
    const json* popup = ofType(trees[0]["root"], "AppliAlert");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->value("tag", 0), 1);
    EXPECT_EQ(popup->value("z", 0), 100);
    const json* list = ofType(trees[1]["root"], "AppliLayer");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->at("pos"), json::array({0, 0}));
    EXPECT_EQ(ofType(trees[1]["root"], "AppliAlert"), nullptr);
    EXPECT_EQ(ofType(trees[2]["root"], "AppliLayer"), nullptr);

    // Banner: hidden with each popup and with the list, shown again as
    // each popup closes; the list's close tells no one.
    const int64_t end = lastFrame(r);
    EXPECT_EQ(before(hosts(r, "showDomobBanner2"), end).size(), 3u) << "the screen, two popups";
    EXPECT_EQ(before(hosts(r, "hideDomobBanner2"), end).size(), 3u) << "two popups, the list";
    EXPECT_EQ(before(hosts(r, "showDomobBanner"), end).size(), 3u)
        << "each popup and the list run the screen base's banner step as they enter";
}

// A redirect of the list's own page (http to https, a moved site) is
// followed in the list, hop after hop, and is no click: nothing is counted
// or sent to the browser until the player taps a link. Past the view's hop
// limit the list stays empty and still sends nothing.
TEST(AppList, ARedirectOfThePageIsFollowedInTheList) {
    LoopbackServer server({
        {"/moved/applist/android.html", {301, "", "/secure/applist/android.html"}},
        {"/secure/applist/android.html", {302, "", "/site/applist/android.html"}},
        {"/site/applist/android.html", {200, kPage, ""}},
        {"/loop/applist/android.html", {302, "", "/loop/applist/android.html"}},
    });
    const std::string page = server.url("/site/applist/android.html");
    const std::string link = server.url("/elsewhere.html");
    SimRun r = SimRun::run(kSettled + kOpenPopup + "press appli/btn_appli\n" + kCloseGone +
                               kListIn + "wait 1\npress Somewhere else\nframes 2\n",
                           summaryWithBase(server.url("/moved")));
    ASSERT_EQ(r.status, 0) << r.trace;
    EXPECT_EQ(logs(r, "onWebViewDidFinishLoading, url is " + page).size(), 1u);
    EXPECT_EQ(events(r, "KuriLinkdeck"), std::vector<std::string>{link});
    EXPECT_EQ(hostArgs(r, "openUrl"), std::vector<json>{json::array({link})});
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/moved/applist/android.html",
                                                           "/secure/applist/android.html",
                                                           "/site/applist/android.html"}));

    SimRun loop = SimRun::run(kSettled + kOpenPopup + "press appli/btn_appli\n" + kCloseGone +
                                  kListIn + "wait 1\n",
                              summaryWithBase(server.url("/loop")));
    ASSERT_EQ(loop.status, 0) << loop.trace;
    EXPECT_TRUE(events(loop, "KuriLinkdeck").empty());
    EXPECT_TRUE(hostArgs(loop, "openUrl").empty());
    EXPECT_EQ(
        logs(loop, "onWebViewDidFailLoading, url is " + server.url("/loop/applist/android.html"))
            .size(),
        1u);
}

// Without --web-base the list shows the credits page shipped in the
// resource tree, offline, as a page: its heading, paragraphs and section
// headings on screen (a line a label, a paragraph over several), with its
// links further down, which lead to the projects' home pages.
TEST(AppList, WithoutABaseTheShippedCreditsShow) {
    SimRun r =
        SimRun::run(kSettled + kOpenPopup + "press appli/btn_appli\n" + kCloseGone + kListIn +
                        "wait 1\ntree\nwheel 160 240 -8\npress Box2D（物理世界）— MIT 许可证\n"
                        "frames 2\n",
                    options("Result2Scene", {"review_count=3"}));
    ASSERT_EQ(r.status, 0) << r.trace;
    std::vector<std::string> asked;
    for (const auto& e : r.of("log")) {
        std::string text = e["text"];
        if (text.rfind("onWebViewShouldStartLoading, url is ", 0) == 0)
            asked.push_back(text.substr(36));
    }
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].rfind("file:///", 0) == 0) << asked[0];
    EXPECT_TRUE(asked[0].ends_with("/web/applist/android.html")) << asked[0];
    EXPECT_EQ(logs(r, "onWebViewDidFinishLoading, url is " + asked[0]).size(), 1u);
    EXPECT_EQ(asked[1], "https://box2d.org/");
    EXPECT_EQ(events(r, "KuriLinkdeck"), std::vector<std::string>{"https://box2d.org/"});
    EXPECT_EQ(hostArgs(r, "openUrl"), std::vector<json>{json::array({"https://box2d.org/"})});

    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 1u);
    const json* list = ofType(trees[0]["root"], "AppliLayer");
    ASSERT_NE(list, nullptr);
    std::vector<std::string> shown;
    texts(*list, shown);
    for (const char* text : {"栗子收获 · 制作与授权", "字体", "音效", "程序库"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
    std::string all;
    for (const std::string& text : shown)
        all += text;
    EXPECT_NE(all.find("这款游戏里的图画和音效都是为它专门制作的。游戏随附的字体和它用到的程序库来"
                       "自下面这些自由软件项目，各自遵循所列的许可证。点一下名称，就会在浏览器里"
                       "打开它的主页。"),
              std::string::npos)
        << all;
    for (const std::string& text : shown)
        EXPECT_EQ(text.find(".ttf"), std::string::npos) << "a font's file name shows: " << text;
}

namespace {

// The visible label in a tree whose text is `text`, or nullptr.
const json* labelReading(const json& node, const std::string& text) {
    if (node.value("text", std::string()) == text && node.value("visible", false)) return &node;
    for (const json& c : node["children"])
        if (const json* found = labelReading(c, text)) return found;
    return nullptr;
}

// Share of the screenshot pixels under a label (anchored at its top-left)
// that are ink of `colour`: within 60 of it in every channel, which the
// page's background (246, 246, 241) is not.
double inkShare(const engine::Texture& shot, const json& label, const uint8_t (&colour)[3]) {
    float x = label["world"][0].get<float>(), top = 480 - label["world"][1].get<float>();
    float w = label["size"][0].get<float>(), h = label["size"][1].get<float>();
    int ink = 0, all = 0;
    for (int py = static_cast<int>(top * 2); py < static_cast<int>((top + h) * 2); ++py)
        for (int px = static_cast<int>(x * 2); px < static_cast<int>((x + w) * 2); ++px) {
            if (px < 0 || py < 0 || px >= shot.pixelWidth() || py >= shot.pixelHeight()) continue;
            const uint8_t* p =
                shot.pixels().data() + (static_cast<size_t>(py) * shot.pixelWidth() + px) * 4;
            ++all;
            bool near = true;
            for (int c = 0; c < 3; ++c)
                near = near && std::abs(p[c] - colour[c]) <= 60;
            ink += near;
        }
    return all ? static_cast<double>(ink) / all : 0;
}

} // namespace

// Looked at, the shipped credits read as a page: the heading in its red and
// the first paragraph's first line in the page's brown are drawn where the
// tree puts them, not blank (letters leave most of a line's box background,
// so a tenth of ink is plenty).
TEST(AppList, TheCreditsHeadingAndParagraphAreDrawn) {
    auto shot = std::filesystem::temp_directory_path() /
                ("kuri-credits-" + std::to_string(::getpid()) + ".png");
    SimRun r = SimRun::run(kSettled + kOpenPopup + "press appli/btn_appli\n" + kCloseGone +
                               kListIn + "wait 1\ntree\nscreenshot " + shot.string() + "\n",
                           options("Result2Scene", {"review_count=3"}));
    ASSERT_EQ(r.status, 0) << r.trace;
    auto picture = engine::Texture::createFromFile(shot.string());
    std::filesystem::remove(shot);
    ASSERT_TRUE(picture);
    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 1u);
    const json* heading = labelReading(trees[0]["root"], "栗子收获 · 制作与授权");
    const json* line = labelReading(trees[0]["root"], "这款游戏里的图画和音效都是为它专门制作的。");
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(line, nullptr) << "the paragraph's first line";
    const uint8_t red[3] = {200, 68, 42}, brown[3] = {74, 44, 23};
    EXPECT_GT(inkShare(*picture, *heading, red), 0.08) << "the heading is drawn";
    EXPECT_GT(inkShare(*picture, *line, brown), 0.08) << "the paragraph is drawn";
    EXPECT_LT(inkShare(*picture, *line, red), 0.02) << "in its own colour";
}
