#include "TitleTrace.h"

#include <gtest/gtest.h>

// A whole round from the title with either basket: the play, the three
// result screens recording into the basket's collection, and back to the
// title, whose collection buttons then show the entry earned.

using namespace title;

TEST(BasketPlay, EachBasketFillsItsOwnCollectionAndLeadsBackToTheTitle) {
    struct Case {
        bool large;
        float x;
        const char* award;  // the stored count the idle play's entry 0 goes to
        const char* other;  // the other collection's count, untouched
        const char* screen; // the collection that shows it
        float collectionY;
    } cases[] = {
        {false, kNormalX, "has_collection_0", "has_ura_collection_0", "CollectionScene",
         480 - 333 - 40},
        {true, kLargeX, "has_ura_collection_0", "has_collection_0", "UraCollectionScene",
         kCollectionY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        std::string store = storePath("round");
        // An idle play: the first month's quota is missed, the play ends.
        std::string script =
            frames(110) + "tap " + std::to_string(c.x) + " " + std::to_string(kStartY) + "\n" +
            "until FallLayer 3\npress btn_ok\nuntil Result0Scene 60\nuntil Result2Scene 20\n"
            "wait 8\npress res/popup/btn_ok_small\nwait 1\npress res/result/btn_title\n"
            "until TopScene 3\n" +
            frames(80) + "tap " + std::to_string(kCollectionX) + " " +
            std::to_string(c.collectionY) + "\nuntil " + c.screen + " 3\n";
        SimRun r = SimRun::run(script, laterLaunch(store));
        std::filesystem::remove(store);
        ASSERT_EQ(r.status, 0);
        auto award = storeWrites(r, c.award);
        ASSERT_EQ(award.size(), 1u);
        EXPECT_EQ(award[0].second, 1);
        EXPECT_TRUE(storeWrites(r, c.other).empty());
        EXPECT_EQ(sceneFrames(r, "Result0Scene").size(), 1u);
        auto titles = sceneFrames(r, "TopScene");
        ASSERT_EQ(titles.size(), 2u) << "splash's, then the result's";
        EXPECT_EQ(sceneFrames(r, c.screen).size(), 1u);
        // The title reached from the results lands again: it is a new screen.
        auto lands = soundFrames(r, "kuri_land.mp3");
        EXPECT_NE(std::find(lands.begin(), lands.end(), titles[1] + 30 + 12), lands.end());
    }
}
