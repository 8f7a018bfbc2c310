#include "GameFixture.h"
#include "engine/render/TextureCache.h"

using SplashScreen = GameFixture;

TEST_F(SplashScreen, FadesToTheTitleAndTakesItsPictureOutOfTheCache) {
    ASSERT_TRUE(haveResources()) << "resource pack not built: the build makes it";
    auto& director = engine::Director::instance();
    auto& cache = engine::TextureCache::instance();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    ASSERT_NE(director.runningScene(), nullptr);
    ASSERT_NE(cache.textureForKey("res/splash.png"), nullptr) << "the splash shows its picture";

    // Three frames of 1/60 s on stage, then the title is asked for by fade.
    frames(2);
    EXPECT_TRUE(trace.matching({"\"ev\":\"scene\"", "TopScene"}).empty());
    frames(1);
    EXPECT_EQ(trace.matching({"\"ev\":\"scene\"", "TopScene", "\"via\":\"fade\""}).size(), 1u);
    EXPECT_NE(cache.textureForKey("res/splash.png"), nullptr) << "fading out, still shown";

    // When the fade has ended the splash screen is gone, and so is its picture.
    frames(30);
    EXPECT_EQ(cache.textureForKey("res/splash.png"), nullptr);
    // The first title came without the countdown: only launch wrote it.
    EXPECT_EQ(trace.matching({"\"ev\":\"store\"", "should_news_count"}).size(), 1u);
}
