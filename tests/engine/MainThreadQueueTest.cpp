#include "EngineFixture.h"
#include "engine/touch/Touch.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

class MainThreadQueueOrder : public EngineFixture {};

// A touch starts work on another thread that is done before the frame's
// drain (joined inside the handler: the fastest a thread can be). Its result
// still waits for the next frame, as it would for a slower thread, so what
// a run does never depends on thread timing.
TEST_F(MainThreadQueueOrder, WorkAFramesInputStartsArrivesOnTheNextFrame) {
    int64_t touched = -1, arrived = -1;
    auto listener = TouchListenerOneByOne::create();
    listener->onBegan = [&](const Touch&) {
        touched = frame();
        std::thread([&arrived] {
            MainThreadQueue::instance().post(
                [&arrived] { arrived = Director::instance().frame(); });
        }).join();
        return true;
    };
    scene_->addTouchListener(listener);
    frames(2);
    down({10, 10});
    EXPECT_EQ(arrived, -1);
    frames(1);
    EXPECT_EQ(arrived, touched + 1);
}

TEST_F(MainThreadQueueOrder, ADrainRunsWhatCameBeforeTheCutThenTheRest) {
    auto& queue = MainThreadQueue::instance();
    std::vector<std::string> ran;
    queue.post([&] { ran.push_back("before"); });
    queue.cut();
    queue.post([&] { ran.push_back("after"); });
    queue.drain();
    EXPECT_EQ(ran, std::vector<std::string>{"before"});
    // Without a cut, a drain runs everything posted so far.
    queue.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"}));
}

// A worker posts while frames run, so cuts and drains meet an empty queue,
// a queue growing under them, and a full one: every piece runs once, in
// posting order, and none is left behind.
TEST_F(MainThreadQueueOrder, WorkPostedWhileFramesRunArrivesOnceInOrder) {
    constexpr int kPieces = 3000;
    std::vector<int> ran;
    std::atomic<bool> posted{false};
    std::thread worker([&] {
        for (int i = 0; i < kPieces; ++i) {
            MainThreadQueue::instance().post([&ran, i] { ran.push_back(i); });
            if (i % 50 == 0) std::this_thread::yield();
        }
        posted = true;
    });
    while (!posted)
        frames(1);
    worker.join();
    frames(1);
    ASSERT_EQ(ran.size(), static_cast<size_t>(kPieces));
    for (int i = 0; i < kPieces; ++i)
        ASSERT_EQ(ran[static_cast<size_t>(i)], i);
    EXPECT_EQ(MainThreadQueue::instance().pending(), 0);
}

} // namespace
