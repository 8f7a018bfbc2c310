#include "EngineFixture.h"
#include "engine/touch/Touch.h"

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

} // namespace
