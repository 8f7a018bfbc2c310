#include "CollectionScript.h"

#include <gtest/gtest.h>
#include <set>

using namespace collection;

namespace {

constexpr int kEntries = 15; // the shipped normal catalogue

/// The scrolled content of the grid in a tree.
float contentX(const std::vector<Drawn>& nodes) {
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        if (nodes[i].type == "ScrollView") return nodes[i + 1].localX;
    ADD_FAILURE() << "no scroll view";
    return 1;
}

struct Arrows {
    bool left, right;
};
Arrows arrowsOf(const std::vector<Drawn>& nodes) {
    auto left = withPicture(nodes, "res/collection/left@2x.png");
    auto right = withPicture(nodes, "res/collection/right@2x.png");
    EXPECT_EQ(left.size(), 1u);
    EXPECT_EQ(right.size(), 1u);
    return {!left.empty() && left[0].shown, !right.empty() && right[0].shown};
}

std::string at(float x) {
    return std::to_string(x) + " 240\n";
}

/// A finger drags the grid by `dx` and rests before it lifts, so it throws
/// nothing: the grid settles from exactly where it was let go. A tree is
/// taken while the finger is still down.
std::string restingDrag(float dx) {
    float from = dx < 0 ? 260 : 60;
    return "down " + at(from) + "frames 1\nmove " + at(from + dx / 2) + "frames 1\nmove " +
           at(from + dx) + "tree\nframes 6\nup " + at(from + dx);
}

/// A quick swipe by `dx`, lifted while the finger still moves, so the grid
/// carries on. A tree is taken before the lift.
std::string swipe(float dx) {
    float from = dx < 0 ? 260 : 60;
    return "down " + at(from) + "frames 1\nmove " + at(from + dx / 3) + "frames 1\nmove " +
           at(from + 2 * dx / 3) + "frames 1\nmove " + at(from + dx) + "tree\nframes 1\nup " +
           at(from + dx);
}

} // namespace

// The grid shows what the store says is owned: a dummy over every unowned
// basket, a chestnut button (its tag the entry number) 2 units lower over
// every owned one, and the old man only when all fifteen are owned.
TEST(CollectionScreen, GridFollowsOwnership) {
    std::vector<int> all;
    for (int i = 0; i < kEntries; ++i)
        all.push_back(i);
    std::vector<int> allButOne(all.begin(), all.end() - 1);
    struct Case {
        const char* what;
        std::vector<int> owned;
        bool oyaji;
    } cases[] = {
        {"empty record", {}, false},
        {"a few", {0, 4, 13}, false},
        {"all but the last", allButOne, false},
        {"all fifteen", all, true},
    };
    for (const auto& c : cases) {
        ProgressStore store(owning(c.owned), introsSeen());
        SimRun r = SimRun::run("wait 1\ntree\n", startOn("CollectionScene", store));
        ASSERT_EQ(r.status, 0) << c.what << r.trace;
        ASSERT_EQ(r.of("tree").size(), 1u);
        auto nodes = drawn(r.of("tree")[0]);

        EXPECT_EQ(withPicture(nodes, "res/collection/zaru@2x.png").size(), size_t(kEntries))
            << c.what;
        EXPECT_EQ(withPicture(nodes, "res/collection/kuri/dummy@2x.png").size(),
                  kEntries - c.owned.size())
            << c.what;
        auto buttons = withPicture(nodes, "res/result/kuri/", "ButtonEx");
        ASSERT_EQ(buttons.size(), c.owned.size()) << c.what;
        std::set<int> owned(c.owned.begin(), c.owned.end());
        for (const Drawn& b : buttons) {
            EXPECT_TRUE(owned.count(b.tag)) << c.what << " tag " << b.tag;
            EXPECT_EQ(b.texture, "res/result/kuri/" + std::to_string(b.tag) + "@2x.png");
            // Frame (x0 + 30, 85 r + 74, 65, 65) within the scrolled content.
            int s = b.tag % 12, page = b.tag / 12;
            Point p = centreOf(99.0f * (s % 3) + 320.0f * page + 30, 85.0f * (s / 3) + 74, 65, 65);
            EXPECT_FLOAT_EQ(b.x, p.x) << c.what << " tag " << b.tag;
            EXPECT_FLOAT_EQ(b.y, p.y) << c.what << " tag " << b.tag;
        }
        auto oyaji = withPicture(nodes, "res/collection/oyaji@2x.png");
        ASSERT_EQ(oyaji.size(), c.oyaji ? 1u : 0u) << c.what;
        if (c.oyaji) {
            // Top right corner, a plain picture.
            EXPECT_FLOAT_EQ(oyaji[0].x, 242 + 37.5f);
            EXPECT_FLOAT_EQ(oyaji[0].y, 480 - 1 - 52);
            EXPECT_EQ(oyaji[0].parentType, "LayerColor");
        }
        // No scroll yet: the right arrow shows even before the first rest.
        Arrows a = arrowsOf(nodes);
        EXPECT_FALSE(a.left) << c.what;
        EXPECT_TRUE(a.right) << c.what;
    }
}

// Fifteen entries make two pages: the 13th basket is the first slot of the
// second page, 320 units to the right of the first.
TEST(CollectionScreen, ThirteenthEntryStartsPageTwo) {
    ProgressStore store(owning({12}), introsSeen());
    SimRun r = SimRun::run("wait 1\ntree\n", startOn("CollectionScene", store));
    ASSERT_EQ(r.status, 0) << r.trace;
    auto nodes = drawn(r.of("tree")[0]);
    auto baskets = withPicture(nodes, "res/collection/zaru@2x.png");
    ASSERT_EQ(baskets.size(), size_t(kEntries));
    EXPECT_FLOAT_EQ(baskets[0].localX, 25 + 36.5f);
    EXPECT_FLOAT_EQ(baskets[12].localX, 345 + 36.5f);
    EXPECT_FLOAT_EQ(baskets[12].y, baskets[0].y);
    auto buttons = withPicture(nodes, "res/result/kuri/12@2x.png", "ButtonEx");
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_FLOAT_EQ(buttons[0].x, 350 + 32.5f);
}

// Where the grid comes to rest after a gesture, and the arrows: both hidden
// while it moves, then set by the page. A finger that rests before lifting
// leaves the grid between pages, and it settles on the nearer one (a tie on
// the later one); a swipe carries on to the next page.
TEST(CollectionScreen, PagingSettlesOnTheNearerPage) {
    struct Case {
        const char* what;
        std::string gesture;
        float restX;
    } cases[] = {
        {"quick swipe left", swipe(-150), -320},
        {"let go at -100", restingDrag(-100), 0},
        {"let go at -159", restingDrag(-159), 0},
        {"let go at -160, a tie", restingDrag(-160), -320},
        {"let go at -170", restingDrag(-170), -320},
        {"let go at -300", restingDrag(-300), -320},
        {"swipe left and back", "drag 260 240 40 240 0.2\nwait 1\n" + swipe(150), 0},
        {"page 1, let go at +170", "drag 260 240 40 240 0.2\nwait 1\n" + restingDrag(170), 0},
        {"page 1, let go at +100", "drag 260 240 40 240 0.2\nwait 1\n" + restingDrag(100), -320},
    };
    ProgressStore store({}, introsSeen());
    for (const auto& c : cases) {
        SimRun r = SimRun::run(c.gesture + "wait 1\ntree\n", startOn("CollectionScene", store));
        ASSERT_EQ(r.status, 0) << c.what << r.trace;
        auto trees = r.of("tree");
        ASSERT_EQ(trees.size(), 2u) << c.what;
        auto during = drawn(trees[0]), after = drawn(trees[1]);
        Arrows a = arrowsOf(during);
        EXPECT_FALSE(a.left || a.right) << c.what << ": arrows while moving";
        EXPECT_FLOAT_EQ(contentX(after), c.restX) << c.what;
        a = arrowsOf(after);
        bool lastPage = c.restX == -320;
        EXPECT_EQ(a.left, lastPage) << c.what;
        EXPECT_EQ(a.right, !lastPage) << c.what;
    }
}

// A drag that starts on an owned chestnut scrolls the grid and opens
// nothing; a tap on it opens its card (click, then the tag in the log).
TEST(CollectionScreen, DragOnAChestnutScrollsTapOpens) {
    ProgressStore store(owning({2}), introsSeen());
    Point kuri = centreOf(228, 74, 65, 65);
    std::string at = std::to_string(kuri.x) + " " + std::to_string(kuri.y);

    SimRun drag =
        SimRun::run("wait 1\ndrag " + at + " 20 " + std::to_string(kuri.y) + " 0.2\nwait 1\ntree\n",
                    startOn("CollectionScene", store));
    ASSERT_EQ(drag.status, 0) << drag.trace;
    auto nodes = drawn(drag.of("tree")[0]);
    EXPECT_FLOAT_EQ(contentX(nodes), -320);
    EXPECT_TRUE(soundFrames(drag, "click.mp3").empty());
    EXPECT_TRUE(logFrames(drag, "2").empty());
    EXPECT_TRUE(ofType(nodes, "CollectionAlertView").empty());

    SimRun tap =
        SimRun::run("wait 1\ntap " + at + "\nwait 1\ntree\n", startOn("CollectionScene", store));
    ASSERT_EQ(tap.status, 0) << tap.trace;
    auto clicks = soundFrames(tap, "click.mp3");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(logFrames(tap, "2"), clicks);
    nodes = drawn(tap.of("tree")[0]);
    auto cards = ofType(nodes, "CollectionAlertView");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].tag, 0);
    EXPECT_EQ(cards[0].z, 9999);
    EXPECT_EQ(cards[0].parentType, "LayerColor"); // the screen's content layer
    EXPECT_EQ(withPicture(nodes, "res/collection/num/2@2x.png").size(), 1u);
    EXPECT_EQ(withPicture(nodes, "res/result/kuri/2.png", "ButtonEx").size(), 1u);
}

// The card's chestnut shakes four times down and three times up, 0.1 s
// apart, flies off 0.7 s after the tap with "kuri_fly.mp3" and is gone
// 0.2 s later. Until then the close area does nothing; afterwards it closes
// the card with a click.
TEST(CollectionScreen, CardChestnutFliesBeforeTheCardCloses) {
    ProgressStore store(owning({3}), introsSeen());
    Point grid = centreOf(30, 85 + 74, 65, 65);
    Point kuri = centreOf(102, 93, 107, 107);
    auto tap = [](Point p) {
        return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    };
    const std::string close = "tap 300 400\n";
    SimRun r = SimRun::run("wait 1\n" + tap(grid) + "wait 1\ntree\n" + tap(kuri) +
                               "tree\nframes 6\ntree\nframes 35\ntree\n" + close +
                               "frames 20\ntree\n" + close + "frames 13\ntree\n",
                           startOn("CollectionScene", store));
    ASSERT_EQ(r.status, 0) << r.trace;
    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 6u);

    auto chestnutY = [](const json& tree) {
        auto k = withPicture(drawn(tree), "res/result/kuri/3.png", "ButtonEx");
        return k.empty() ? -1000.0f : k[0].y;
    };
    const float start = chestnutY(trees[0]);
    EXPECT_FLOAT_EQ(start, kuri.y);
    const int64_t tapped = trees[1]["f"].get<int64_t>();
    EXPECT_FLOAT_EQ(chestnutY(trees[1]), start - 4) << "down at once";
    EXPECT_FLOAT_EQ(chestnutY(trees[2]), start) << "up 0.1 s later";
    EXPECT_FLOAT_EQ(chestnutY(trees[3]), start - 4) << "the fourth shake down";
    EXPECT_EQ(soundFrames(r, "kuri_fly.mp3"), std::vector<int64_t>{tapped + 42});
    EXPECT_EQ(chestnutY(trees[4]), -1000.0f) << "flown and removed";

    // The grid's chestnut and the second close tap click; the disabled close
    // area and the card's chestnut do not.
    auto clicks = soundFrames(r, "click.mp3");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_GT(clicks[1], tapped + 54);
    EXPECT_EQ(ofType(drawn(trees[4]), "CollectionAlertView").size(), 1u);
    EXPECT_TRUE(ofType(drawn(trees[5]), "CollectionAlertView").empty());
}

// A card closed without touching its chestnut closes at once.
TEST(CollectionScreen, CardClosesWithoutTheChestnut) {
    ProgressStore store(owning({0}), introsSeen());
    Point grid = centreOf(30, 74, 65, 65);
    SimRun r = SimRun::run("wait 1\ntap " + std::to_string(grid.x) + " " + std::to_string(grid.y) +
                               "\nwait 1\ntap 300 400\nframes 13\ntree\n",
                           startOn("CollectionScene", store));
    ASSERT_EQ(r.status, 0) << r.trace;
    EXPECT_EQ(soundFrames(r, "click.mp3").size(), 2u);
    EXPECT_TRUE(soundFrames(r, "kuri_fly.mp3").empty());
    EXPECT_TRUE(ofType(drawn(r.of("tree")[0]), "CollectionAlertView").empty());
}

// Each screen's intro shows on its first visit only: its flag is stored the
// moment it shows, so a player who leaves without closing it does not see
// it again; the two screens' intros are independent. OK closes it.
TEST(CollectionScreens, IntroOncePerInstallForEachScreen) {
    struct Screen {
        const char* name;
        const char* flag;
        const char* intro;
        const char* parent; // where the intro is added
    } screens[] = {
        {"CollectionScene", "init_collection", "CollectionIntroAlertView", "LayerColor"},
        {"UraCollectionScene", "init_ura_collection", "UraCollectionIntroAlert",
         "UraCollectionScene"},
    };
    ProgressStore store;
    for (const auto& s : screens) {
        // First visit: shown, flag stored at once; the player leaves.
        SimRun first = SimRun::run("frames 1\ntree\n", startOn(s.name, store));
        ASSERT_EQ(first.status, 0) << first.trace;
        EXPECT_EQ(storeWrites(first, s.flag),
                  (std::vector<std::pair<int64_t, std::string>>{{0, "true"}}))
            << s.name;
        auto intro = ofType(drawn(first.of("tree")[0]), s.intro);
        ASSERT_EQ(intro.size(), 1u) << s.name;
        EXPECT_EQ(intro[0].tag, 1);
        EXPECT_EQ(intro[0].parentType, s.parent);

        // Second visit: nothing shown, nothing written.
        SimRun again = SimRun::run("wait 1\ntree\n", startOn(s.name, store));
        ASSERT_EQ(again.status, 0) << again.trace;
        EXPECT_TRUE(storeWrites(again, s.flag).empty()) << s.name;
        EXPECT_TRUE(ofType(drawn(again.of("tree")[0]), s.intro).empty()) << s.name;
    }

    for (const auto& s : screens) {
        ProgressStore fresh;
        SimRun r = SimRun::run("wait 1\npress btn_ok\nframes 13\ntree\n", startOn(s.name, fresh));
        ASSERT_EQ(r.status, 0) << r.trace;
        EXPECT_EQ(soundFrames(r, "click.mp3").size(), 1u) << s.name;
        EXPECT_TRUE(ofType(drawn(r.of("tree")[0]), s.intro).empty()) << s.name;
    }
}

// While the intro is up, the grid below hears nothing.
TEST(CollectionScreen, IntroBlocksTheGrid) {
    ProgressStore store(owning({0}));
    Point grid = centreOf(30, 74, 65, 65);
    SimRun r = SimRun::run("wait 1\ntap " + std::to_string(grid.x) + " " + std::to_string(grid.y) +
                               "\ndrag 260 240 40 240 0.2\nwait 1\ntree\n",
                           startOn("CollectionScene", store));
    ASSERT_EQ(r.status, 0) << r.trace;
    EXPECT_TRUE(soundFrames(r, "click.mp3").empty());
    auto nodes = drawn(r.of("tree")[0]);
    EXPECT_TRUE(ofType(nodes, "CollectionAlertView").empty());
    EXPECT_FLOAT_EQ(contentX(nodes), 0);
}

// The title button of either screen clicks and goes back through showMain,
// which counts down "should_news_count" (20 at launch).
TEST(CollectionScreens, TitleButtonCallsShowMain) {
    for (const char* screen : {"CollectionScene", "UraCollectionScene"}) {
        ProgressStore store({}, introsSeen());
        SimRun r = SimRun::run("wait 1\npress btn_title\nwait 1\n", startOn(screen, store));
        ASSERT_EQ(r.status, 0) << r.trace;
        EXPECT_EQ(soundFrames(r, "click.mp3").size(), 1u) << screen;
        auto writes = storeWrites(r, "should_news_count");
        ASSERT_EQ(writes.size(), 2u) << screen;
        EXPECT_EQ(writes[1].second, "19") << screen;
    }
}
