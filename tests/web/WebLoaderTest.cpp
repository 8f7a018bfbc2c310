#include "engine/web/WebLoader.h"

#include "LoopbackServer.h"
#include "WebViewFixture.h"
#include "engine/platform/MainThreadQueue.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class WebLoaderTest : public WebViewFixture {
protected:
    LoopbackServer server_{{
        {"/hang", {200, "", "", true}},
        {"/page", {200, "<title>P</title>", "", false}},
    }};
};

} // namespace

TEST_F(WebLoaderTest, ShutdownCancelsALoadThatHangsAndJoinsEveryThread) {
    for (int i = 0; i < 6; ++i) // more than the threads: some wait in the queue
        WebView::create({10, 10})->loadURL(server_.url("/hang"));
    view_->loadURL(server_.url("/hang"));
    auto& loader = WebLoader::instance();
    EXPECT_EQ(loader.threadCount(), WebLoader::kMaxThreads);
    loader.shutdown();
    EXPECT_EQ(loader.threadCount(), 0u);
    // Every job has posted its answer: nothing is left running to post later.
    EXPECT_TRUE(MainThreadQueue::instance().waitUntilIdle(std::chrono::milliseconds(0)));
    frames(1);
    EXPECT_EQ(failed_, std::vector<std::string>{server_.url("/hang")});
    EXPECT_FALSE(view_->isLoading());

    // The loader works again afterwards.
    load(server_.url("/page"));
    EXPECT_EQ(finished_, std::vector<std::string>{server_.url("/page")});
}

using WebLoaderDeathTest = WebLoaderTest;

TEST_F(WebLoaderDeathTest, ExitingDuringALoadIsClean) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            view_->loadURL(server_.url("/hang"));
            view_->loadURL(server_.url("/hang"));
            // Static destruction: the loader stops its threads before the
            // queue they post to goes.
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
