// What the director reports as idle, and a loop that sleeps through the idle
// frames: every callback, action step and scene change must come in the
// same frame as in a loop that runs every frame.
#include "EngineFixture.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/node/Node.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/settings/SettingsStore.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

class IdleFramesTest : public EngineFixture {
protected:
    using Setup = std::function<void(Node& node, std::vector<int64_t>& calls)>;

    /// Runs `setup` on a fresh stage, then frames up to `last`, sleeping
    /// through idle frames when `sleep` is set. The frames of the calls
    /// `setup` arranged for, and how many frames were run.
    std::pair<std::vector<int64_t>, int> play(const Setup& setup, int64_t last, bool sleep) {
        SetUp();
        auto node = Node::create();
        scene_->addChild(node);
        std::vector<int64_t> calls;
        setup(*node, calls);
        auto& d = Director::instance();
        int run = 0;
        while (d.frame() < last) {
            if (sleep) d.skipIdleFrames(std::min(d.idleFrames(), last - d.frame() - 1));
            d.mainLoop();
            ++run;
        }
        return {calls, run};
    }

    static std::function<void(float)> record(std::vector<int64_t>& calls) {
        return [&calls](float) { calls.push_back(Director::instance().frame()); };
    }

    std::function<void(float)> again_;
};

} // namespace

TEST_F(IdleFramesTest, SleepingThroughIdleFramesKeepsEveryCallInItsFrame) {
    struct Case {
        const char* what;
        Setup setup;
        int mostFramesRun; // of 300, when sleeping
    };
    const std::vector<Case> cases = {
        {"a 0.2 s timer", [](Node& n, auto& c) { n.schedule(record(c), "t", 0.2f); }, 25},
        {"a timer of a frame and a half",
         [](Node& n, auto& c) { n.schedule(record(c), "t", 0.025f); }, 200},
        {"a one-shot timer", [](Node& n, auto& c) { n.scheduleOnce(record(c), "t", 1.5f); }, 2},
        {"two timers",
         [](Node& n, auto& c) {
             n.schedule(record(c), "a", 0.7f);
             n.schedule(record(c), "b", 1.1f);
         },
         12},
        {"a per-frame callback that stops itself",
         [](Node& n, auto& c) {
             n.schedule(
                 [&n, &c](float) {
                     c.push_back(Director::instance().frame());
                     if (c.size() == 10) n.unschedule("t");
                 },
                 "t");
         },
         11},
        {"an action, then a call",
         [](Node& n, auto& c) {
             auto call = CallFunc::create([&c] { c.push_back(Director::instance().frame()); });
             n.runAction(Sequence::create({MoveTo::create(0.5f, {10, 10}), call}));
         },
         31},
        {"a timer that starts a delayed call",
         [](Node& n, auto& c) {
             n.scheduleOnce(
                 [&n, &c](float) {
                     c.push_back(Director::instance().frame());
                     auto call =
                         CallFunc::create([&c] { c.push_back(Director::instance().frame()); });
                     n.runAction(Sequence::create({DelayTime::create(1.0f), call}));
                 },
                 "t", 0.5f);
         },
         62},
        {"a timer rescheduled from its own call",
         [this](Node& n, auto& c) {
             again_ = [this, &n, &c](float) {
                 c.push_back(Director::instance().frame());
                 n.scheduleOnce(again_, "t", 0.3f);
             };
             n.scheduleOnce(again_, "t", 0.3f);
         },
         17},
        {"a notice", [](Node&, auto&) { Director::instance().showNotice("注意"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [every, ranEvery] = play(c.setup, 300, false);
        auto [slept, ranSlept] = play(c.setup, 300, true);
        EXPECT_EQ(slept, every);
        EXPECT_EQ(ranEvery, 300);
        EXPECT_LE(ranSlept, c.mostFramesRun);
        EXPECT_FALSE(every.empty() && std::string(c.what) != "a notice");
    }
}

TEST_F(IdleFramesTest, TheNoticeGoesInItsOwnFrameAfterASleep) {
    auto& d = Director::instance();
    d.showNotice("注意");
    const int64_t shown = d.frame();
    const int64_t idle = d.idleFrames();
    EXPECT_EQ(idle, Director::kNoticeSeconds * 60 - 1);
    EXPECT_EQ(d.skipIdleFrames(Director::kIdleForever), idle) << "clamped to the idle frames";
    EXPECT_EQ(d.frame(), shown + idle);
    ASSERT_NE(d.notice(), nullptr);
    frames(1);
    EXPECT_EQ(d.notice(), nullptr);
    EXPECT_EQ(d.idleFrames(), Director::kIdleForever);
}

// Each of these leaves work for the next frame: none of it may be slept
// through.
TEST_F(IdleFramesTest, PendingWorkMakesTheNextFrameBusy) {
    auto& d = Director::instance();
    auto& queue = MainThreadQueue::instance();
    ASSERT_EQ(d.idleFrames(), Director::kIdleForever);

    touches().queueBegan(0, {10, 10});
    EXPECT_EQ(d.idleFrames(), 0) << "queued input";
    frames(1);
    touches().queueEnded(0, {10, 10});
    frames(1);
    EXPECT_EQ(d.idleFrames(), Director::kIdleForever);

    queue.post([] {});
    EXPECT_EQ(d.idleFrames(), 0) << "posted work";
    frames(1);
    queue.beginPending();
    EXPECT_EQ(d.idleFrames(), 0) << "work of another thread on its way";
    queue.post([] {});
    queue.endPending();
    frames(1);
    EXPECT_EQ(d.idleFrames(), Director::kIdleForever);

    d.replaceScene(Scene::create(), TransitionKind::Fade);
    EXPECT_EQ(d.idleFrames(), 0) << "a scene change";
    frames(1);
    EXPECT_EQ(d.idleFrames(), 0) << "a transition";
    frames(31);
    EXPECT_EQ(d.idleFrames(), Director::kIdleForever);

    auto node = Node::create();
    node->schedule([](float) {}, "t", 0.5f);
    EXPECT_EQ(d.idleFrames(), Director::kIdleForever) << "a timer of a node off stage";
    d.runningScene()->addChild(node);
    EXPECT_EQ(d.idleFrames(), 29);
    node->scheduleUpdate();
    EXPECT_EQ(d.idleFrames(), 0) << "a per-frame callback";
}

TEST_F(IdleFramesTest, AStoppedLoopSleepsUntilItStartsAgain) {
    auto& d = Director::instance();
    std::vector<int64_t> calls;
    auto node = Node::create();
    scene_->addChild(node);
    node->schedule(record(calls), "t", 0.5f);
    d.stopAnimation();
    touches().queueBegan(0, {10, 10}); // waits for the start, as every frame would
    EXPECT_EQ(d.idleFrames(), Director::kIdleForever);
    d.skipIdleFrames(1000);
    d.startAnimation();
    EXPECT_EQ(d.idleFrames(), 0);
    frames(30);
    EXPECT_EQ(calls, std::vector<int64_t>{d.frame()}) << "the timer did not count stopped frames";
}

TEST_F(IdleFramesTest, AValueOnItsWayToTheFileKeepsFramesComing) {
    const std::string path = ::testing::TempDir() + "kuri_idle_frames_store.sqlite";
    std::remove(path.c_str());
    auto& store = SettingsStore::openShared(path);
    auto& d = Director::instance();
    EXPECT_EQ(d.idleFrames(), Director::kIdleForever);
    store.setInt("idle_test", 7);
    EXPECT_EQ(d.idleFrames(), 0);
    for (int i = 0; i < 10 && d.idleFrames() == 0; ++i)
        frames(1);
    EXPECT_TRUE(store.isSettled());
    EXPECT_EQ(d.idleFrames(), Director::kIdleForever);
    store.openInMemory();
    std::remove(path.c_str());
}
