#include "engine/web/WebLoader.h"

#include "LoopbackServer.h"
#include "WebViewFixture.h"
#include "engine/platform/MainThreadQueue.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// A banner whose pictures never answer: more of them than loader threads.
std::map<std::string, LoopbackServer::Response> routes() {
    std::map<std::string, LoopbackServer::Response> routes{
        {"/hang", {200, "", "", true}},
        {"/page", {200, "<title>P</title>", "", false}},
    };
    std::string pictures;
    for (size_t i = 0; i < WebPage::kMaxPictures; ++i) {
        std::string path = "/hung/" + std::to_string(i) + ".png";
        routes[path] = {200, "", "", true};
        pictures += "<img src=\"" + path + "\">";
    }
    routes["/pictures"] = {200, "<title>Hung</title>" + pictures, "", false};
    return routes;
}

class WebLoaderTest : public WebViewFixture {
protected:
    LoopbackServer server_{routes()};
};

} // namespace

TEST_F(WebLoaderTest, ShutdownCancelsALoadThatHangsAndJoinsEveryThread) {
    // More than the threads: some wait in the queue. The views are kept, as
    // a view that goes cancels its loads.
    std::vector<RefPtr<WebView>> views;
    for (int i = 0; i < 6; ++i) {
        views.push_back(WebView::create({10, 10}));
        views.back()->loadURL(server_.url("/hang"));
    }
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

TEST_F(WebLoaderTest, LeavingAPageCancelsItsPendingLoads) {
    struct Case {
        const char* how;
        // Leaves the page of `view`; answers the view that loads "/page" next.
        std::function<WebView*(Scene* scene, WebView* view)> leave;
    } cases[] = {
        {"closed",
         [](Scene* scene, WebView* view) {
             view->removeFromParent();
             auto next = WebView::create({320, 480});
             scene->addChild(next);
             return next.get();
         }},
        {"another page in the same view", [](Scene*, WebView* view) { return view; }},
    };
    for (const auto& c : cases) {
        RefPtr<WebView> view = WebView::create({320, 480});
        scene_->addChild(view);
        size_t asked = server_.requests().size();
        view->loadURL(server_.url("/pictures"));
        // Until every loader thread waits on a picture that never comes.
        for (int i = 0; i < 6000 && server_.requests().size() < asked + 1 + WebLoader::kMaxThreads;
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frames(1);
        }
        ASSERT_EQ(view->page().title, "Hung") << c.how;
        WebView* next = c.leave(scene_, view.get());
        std::vector<std::string> finished;
        next->didFinishLoading = [&](WebView*, const std::string& url) { finished.push_back(url); };
        next->loadURL(server_.url("/page"));
        // Waits for the loader to run dry: the hung pictures would hold its
        // threads for their whole timeout, the new page queued behind them.
        settle();
        EXPECT_EQ(finished, std::vector<std::string>{server_.url("/page")}) << c.how;
        EXPECT_EQ(MainThreadQueue::instance().pending(), 0u) << c.how;
        view->removeFromParent();
        next->removeFromParent();
    }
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
