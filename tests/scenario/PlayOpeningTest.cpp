#include "PlayScript.h"

#include <gtest/gtest.h>
#include <set>

using namespace play;

namespace {

// The eight spots of the tree; a chestnut hangs at its spot + (35, 35),
// moved by up to 9 units each way at every birth.
constexpr int kSpots[8][2] = {{194, 320}, {44, 342},  {114, 338}, {254, 293},
                              {10, 273},  {113, 264}, {210, 214}, {12, 214}};

int spotOf(const Chestnut& k) {
    for (int i = 0; i < 8; ++i)
        if (std::abs(k.x - static_cast<float>(kSpots[i][0] + 35)) <= 9 &&
            std::abs(k.y - static_cast<float>(kSpots[i][1] + 35)) <= 9)
            return i;
    return -1;
}

} // namespace

// The opening runs 4.2 s from the second build stage (at once with the
// how-to panel seen, after its OK button otherwise) to the first chestnut;
// the other seven follow 0.5 s apart, one on each spot of the tree.
TEST(PlayOpening, FirstChestnutAfterFourPointTwoSecondsThenOneEveryHalfSecond) {
    struct Case {
        const char* name;
        bool howtoSeen;
    } cases[] = {{"how-to seen", true}, {"first play, OK pressed", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> options = {"--start",    "FallLayer", "--date",
                                            "2027-03-01", "--seed",    "3"};
        if (c.howtoSeen) options.insert(options.end(), {"--store", seenHowtoStore()});
        // With the panel up nothing happens until OK is pressed.
        std::string script =
            c.howtoSeen ? "wait 10\ntree\n" : "wait 2\npress btn_ok\nwait 10\ntree\n";
        SimRun r = SimRun::run(script, options);
        ASSERT_EQ(r.status, 0) << r.trace;

        int64_t stage2 = 0;
        if (!c.howtoSeen) {
            std::vector<int64_t> clicks;
            for (const auto& e : r.of("sound"))
                if (e["file"] == "click.mp3") clicks.push_back(e["f"].get<int64_t>());
            ASSERT_FALSE(clicks.empty()) << "the OK button was not pressed";
            stage2 = clicks.front();
            EXPECT_GT(stage2, 100);
        }

        std::vector<int64_t> added = soundFrames(r, 16);
        ASSERT_EQ(added.size(), 8u) << "one chestnut for each spot, and no more";
        for (size_t i = 0; i < added.size(); ++i)
            EXPECT_EQ(added[i], stage2 + kOpeningFrames + 30 * static_cast<int64_t>(i))
                << "chestnut " << i;

        auto trees = r.of("tree");
        ASSERT_EQ(trees.size(), 1u);
        std::vector<Chestnut> tree = chestnuts(trees[0]);
        ASSERT_EQ(tree.size(), 8u);
        std::set<int> spots;
        for (const Chestnut& k : tree) {
            int spot = spotOf(k);
            EXPECT_GE(spot, 0) << "a chestnut at " << k.x << ", " << k.y << " is on no spot";
            spots.insert(spot);
        }
        EXPECT_EQ(spots.size(), 8u) << "two chestnuts share a spot";
    }
}
