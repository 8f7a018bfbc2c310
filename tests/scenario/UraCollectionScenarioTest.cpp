#include "CollectionScript.h"

#include <gtest/gtest.h>

using namespace collection;

namespace {
constexpr int kEntries = 12; // the shipped hidden catalogue
}

// The hidden grid is one fixed page straight on the content layer: no
// scroll view, no arrows, and no old man even with every entry owned. Its
// ownership is its own: normal entries fill none of its baskets.
TEST(UraCollectionScreen, OnePageOfItsOwnEntries) {
    std::vector<int> all;
    for (int i = 0; i < kEntries; ++i)
        all.push_back(i);
    struct Case {
        const char* what;
        std::vector<int> normal, ura;
    } cases[] = {
        {"normal entries only", {0, 3, 5}, {}},
        {"hidden 3 only", {}, {3}},
        {"every hidden entry", {}, all},
    };
    for (const auto& c : cases) {
        ProgressStore store(owning(c.normal, c.ura), introsSeen());
        SimRun r = SimRun::run("wait 1\ndrag 260 240 40 240 0.2\nwait 1\ntree\n",
                               startOn("UraCollectionScene", store));
        ASSERT_EQ(r.status, 0) << c.what << r.trace;
        auto nodes = drawn(r.of("tree")[0]);
        EXPECT_TRUE(ofType(nodes, "ScrollView").empty());
        EXPECT_TRUE(withPicture(nodes, "res/collection/left").empty());
        EXPECT_TRUE(withPicture(nodes, "res/collection/right").empty());
        EXPECT_TRUE(withPicture(nodes, "oyaji").empty()) << c.what;
        EXPECT_EQ(withPicture(nodes, "res/collection/bg_ura@2x.jpg").size(), 1u);

        auto baskets = withPicture(nodes, "res/collection/zaru@2x.png");
        ASSERT_EQ(baskets.size(), size_t(kEntries));
        EXPECT_EQ(baskets[0].parentType, "LayerColor");
        // The drag moved nothing.
        EXPECT_FLOAT_EQ(baskets[0].x, 25 + 36.5f);
        EXPECT_FLOAT_EQ(baskets[11].x, 223 + 36.5f);

        EXPECT_EQ(withPicture(nodes, "res/collection/kuri/dummy@2x.png").size(),
                  kEntries - c.ura.size())
            << c.what;
        EXPECT_TRUE(withPicture(nodes, "res/result/kuri/").empty()) << c.what;
        auto buttons = withPicture(nodes, "res/result/ura_kuri/", "ButtonEx");
        ASSERT_EQ(buttons.size(), c.ura.size()) << c.what;
        for (const Drawn& b : buttons) {
            EXPECT_EQ(b.texture, "res/result/ura_kuri/" + std::to_string(b.tag) + "@2x.png");
            int s = b.tag % 12;
            Point p = centreOf(99.0f * (s % 3) + 30, 85.0f * (s / 3) + 74, 65, 65);
            EXPECT_FLOAT_EQ(b.x, p.x);
            EXPECT_FLOAT_EQ(b.y, p.y);
        }
    }
}

// A hidden entry's card sits on the screen itself with the hidden number
// plate and chestnut, and flings its chestnut like the normal card.
TEST(UraCollectionScreen, CardShowsTheHiddenPictures) {
    ProgressStore store(owning({}, {7}), introsSeen());
    Point grid = centreOf(99 + 30, 85 * 2 + 74, 65, 65);
    Point kuri = centreOf(102, 93, 107, 107);
    auto tap = [](Point p) {
        return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    };
    SimRun r = SimRun::run("wait 1\n" + tap(grid) + "wait 1\ntree\n" + tap(kuri) +
                               "wait 1\ntap 300 400\nframes 13\ntree\n",
                           startOn("UraCollectionScene", store));
    ASSERT_EQ(r.status, 0) << r.trace;
    EXPECT_EQ(logFrames(r, "7").size(), 1u);
    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 2u);
    auto nodes = drawn(trees[0]);
    auto cards = ofType(nodes, "UraCollectionAlert");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].parentType, "UraCollectionScene");
    EXPECT_EQ(cards[0].z, 9999);
    EXPECT_EQ(cards[0].tag, 0);
    EXPECT_EQ(withPicture(nodes, "res/collection/ura_num/7@2x.png").size(), 1u);
    EXPECT_EQ(withPicture(nodes, "res/result/ura_kuri/7.png", "ButtonEx").size(), 1u);
    EXPECT_EQ(soundFrames(r, "kuri_fly.mp3").size(), 1u);
    EXPECT_EQ(soundFrames(r, "click.mp3").size(), 2u);
    EXPECT_TRUE(ofType(drawn(trees[1]), "UraCollectionAlert").empty());
}
