#include "TitleTrace.h"

#include <gtest/gtest.h>
#include <string>

// The help screen: three pages, arrows by page at rest and hidden while
// scrolling, swipes that settle on the nearer page, and the close button.

using namespace title;

namespace {

/// The help screen of a player past the first launch (so the title it
/// closes to stays).
std::vector<std::string> help() {
    return {"--start", "HelpScene", "--date", "2027-03-01", "--set", "init=true"};
}

/// What a tree shows of the help screen.
struct HelpView {
    float offsetX = 1; // the pages' container position
    bool prev = false, next = false;
};

HelpView view(const json& root) {
    HelpView v;
    const json* page0 = spriteWith(root, "res/help/0");
    std::function<const json*(const json&)> parentOf = [&](const json& n) -> const json* {
        for (const auto& c : n["children"]) {
            if (&c == page0) return &n;
            if (const json* p = parentOf(c)) return p;
        }
        return nullptr;
    };
    if (const json* container = page0 ? parentOf(root) : nullptr)
        v.offsetX = (*container)["pos"][0].get<float>();
    if (const json* b = buttonWith(root, "btn_prev")) v.prev = (*b)["visible"];
    if (const json* b = buttonWith(root, "btn_next")) v.next = (*b)["visible"];
    return v;
}

/// A drag of `dx` units along y 240 that rests before lifting (no throw).
std::string restingDrag(int dx) {
    std::string s = "down 200 240\n";
    for (int i = 1; i <= 5; ++i)
        s += "move " + std::to_string(200 + dx * i / 5) + " 240\n";
    return s + "frames 5\ntree\nup " + std::to_string(200 + dx) + " 240\n";
}

} // namespace

TEST(HelpScreen, ArrowsPageThroughAndShowOnlyWhereTheyLead) {
    // Pressed at rest, each arrow hides both at once; they come back when
    // its 0.2 s scroll has ended, set for the new page.
    std::string script = "tree\npress btn_next\nframes 3\ntree\nframes 20\ntree\n"
                         "press btn_next\nframes 20\ntree\n"
                         "press btn_prev\nframes 20\ntree\n"
                         "press btn_prev\nframes 20\ntree\n";
    SimRun r = SimRun::run(script, help());
    ASSERT_EQ(r.status, 0);
    auto t = trees(r);
    ASSERT_EQ(t.size(), 6u);
    struct Expect {
        const char* when;
        float x;
        bool prev, next;
    } expect[] = {
        {"page 0", 0, false, true},      {"scrolling", -80, false, false},
        {"page 1", -320, true, true},    {"page 2", -640, true, false},
        {"back on 1", -320, true, true}, {"back on 0", 0, false, true},
    };
    for (size_t i = 0; i < t.size(); ++i) {
        HelpView v = view(t[i]);
        EXPECT_FLOAT_EQ(v.offsetX, expect[i].x) << expect[i].when;
        EXPECT_EQ(v.prev, expect[i].prev) << expect[i].when;
        EXPECT_EQ(v.next, expect[i].next) << expect[i].when;
    }
    // Each scroll comes to rest once, 12 frames after the press, and says where.
    std::vector<int64_t> rests;
    for (const auto& e : r.of("log"))
        if (e["text"].get<std::string>().starts_with("scroll view content offset x"))
            rests.push_back(e["f"].get<int64_t>());
    EXPECT_EQ(rests, (std::vector<int64_t>{14, 39, 61, 83}));
    EXPECT_EQ(logFrames(r, "scroll view content offset x 640.000000 \n scroll view boudingbox "
                           "width 320.000000"),
              (std::vector<int64_t>{39}));
}

TEST(HelpScreen, ASwipeEndingBetweenPagesSettlesOnTheNearerOne) {
    struct Case {
        int dx;
        float settled;
        bool prev, next;
    } cases[] = {
        {-100, 0, false, true},   // not halfway: back to page 0
        {-200, -320, true, true}, // past halfway: on to page 1
    };
    for (const auto& c : cases) {
        SimRun r = SimRun::run(restingDrag(c.dx) + "frames 40\ntree\n", help());
        ASSERT_EQ(r.status, 0) << c.dx;
        auto t = trees(r);
        ASSERT_EQ(t.size(), 2u);
        HelpView dragging = view(t[0]), settled = view(t[1]);
        EXPECT_FALSE(dragging.prev || dragging.next) << c.dx << ": arrows hide while scrolling";
        EXPECT_LT(dragging.offsetX, 0) << c.dx << ": the pages follow the finger";
        EXPECT_FLOAT_EQ(settled.offsetX, c.settled) << c.dx;
        EXPECT_EQ(settled.prev, c.prev) << c.dx;
        EXPECT_EQ(settled.next, c.next) << c.dx;
    }
}

TEST(HelpScreen, CloseLeadsToANewTitleFromAnyPageAndWhileScrolling) {
    for (const char* before : {"", "press btn_next\nframes 30\npress btn_next\nframes 30\n",
                               "press btn_next\nframes 2\n"}) {
        SimRun r = SimRun::run(std::string(before) + "press btn_close\nuntil TopScene 2\n", help());
        ASSERT_EQ(r.status, 0) << before;
        auto refs = r.of("log");
        bool logged = false;
        for (const auto& e : refs)
            logged = logged || e["text"].get<std::string>().starts_with("Ref count: ");
        EXPECT_TRUE(logged) << before;
        ASSERT_EQ(sceneFrames(r, "TopScene").size(), 1u) << before;
        EXPECT_EQ(r.of("scene").back()["via"], "flip") << before;
        // Through showMain: the countdown goes on from the launch's 20.
        auto countdown = storeWrites(r, "should_news_count");
        ASSERT_EQ(countdown.size(), 2u) << before;
        EXPECT_EQ(countdown[1].second, 19) << before;
    }
}
