/*
 * Checks in which frame a node's timers fire and with what delta time. The fixture puts one node
 * on the scene and hands out a callback that notes the frame number and delta of its calls; tests
 * schedule it, step the loop with frames() and compare the notes with the frames expected. At 60
 * frames a second an interval of 0.1 s is 6 frames and 0.2 s is 12. Noted frames count from
 * start_, so it has to be set before the scheduling it measures.
 */
#include "EngineFixture.h"
#include "engine/actions/MoveTo.h"
#include "engine/node/Node.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace engine;

namespace {

class SchedulerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto node = Node::create();
        scene_->addChild(node);
        // The scene's reference keeps the node alive once the local one goes; node_ owns nothing.
        node_ = node.get();
        start_ = frame();
    }

    /// A callback that records the frame (relative to the test's start) and
    /// the delta time of every call.
    Scheduler::Callback recorder() {
        // start_ is read when the callback runs, not when it is made, so a test may move it
        // between timers.
        return [this](float dt) {
            calls_.push_back(Director::instance().frame() - start_);
            dts_.push_back(dt);
        };
    }

    Node* node_ = nullptr;
    int64_t start_ = 0;
    std::vector<int64_t> calls_;
    std::vector<float> dts_;
};

using Frames = std::vector<int64_t>;

TEST_F(SchedulerTest, IntervalFiresOnWholeFramesWithoutDrift) {
    // Call n comes in the first frame at or after n intervals: 0.2 s every
    // 12 frames exactly, 0.025 s (a frame and a half) in frames 2, 3, 5, 6...
    for (float interval : {0.2f, 0.25f, 0.15f, 1.0f / 60, 0.025f, 0.7f}) {
        SCOPED_TRACE(interval);
        calls_.clear();
        dts_.clear();
        start_ = frame();
        node_->schedule(recorder(), "timer", interval);
        const Ticks ticks = secondsToTicks(interval);
        const Ticks frameTicks = kTicksPerSecond / 60;
        // Just enough frames for 50 intervals, so the 50th call falls in the very last one: 600
        // frames at 0.2 s, 75 at 0.025 s.
        frames(static_cast<int>(50 * ticks / frameTicks));
        ASSERT_EQ(calls_.size(), 50u);
        // Adding frameTicks - 1 rounds the division up to a whole frame. At a frame and a half per
        // interval, call 3 is due after 4.5 frames and comes in frame 5.
        for (int64_t n = 1; n <= 50; ++n)
            ASSERT_EQ(calls_[n - 1], (n * ticks + frameTicks - 1) / frameTicks) << "call " << n;
        // The callback is told its interval, not the whole frames since the last call.
        EXPECT_FLOAT_EQ(dts_.back(), interval);
        node_->unschedule("timer");
    }
}

TEST_F(SchedulerTest, PerFrameScheduleRunsEveryFrameWithOneSixtieth) {
    node_->schedule(recorder(), "step");
    frames(5);
    EXPECT_EQ(calls_, (Frames{1, 2, 3, 4, 5}));
    for (float dt : dts_)
        EXPECT_FLOAT_EQ(dt, 1.0f / 60);
}

TEST_F(SchedulerTest, ScheduleUpdateCallsTheNodesUpdate) {
    struct Counting : Node {
        int updates = 0;
        float lastDt = 0;
        void update(float dt) override {
            ++updates;
            lastDt = dt;
        }
    };
    auto counting = makeRef<Counting>();
    scene_->addChild(counting);
    counting->scheduleUpdate();
    frames(3);
    EXPECT_EQ(counting->updates, 3);
    EXPECT_FLOAT_EQ(counting->lastDt, 1.0f / 60);
    counting->unscheduleUpdate();
    frames(3);
    EXPECT_EQ(counting->updates, 3);
}

TEST_F(SchedulerTest, UnscheduleFromInsideTheCallback) {
    int a = 0, b = 0;
    node_->schedule(
        [&](float) {
            ++a;
            node_->unschedule("a");
            node_->unschedule("b"); // a later timer of the same frame
        },
        "a", 0.1f);
    node_->schedule([&](float) { ++b; }, "b", 0.1f);
    frames(30);
    EXPECT_EQ(a, 1);
    // Both timers are due in frame 6; "a" was scheduled first and runs first, so "b" has to be
    // skipped although its time has come.
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(node_->isScheduled("a"));
    EXPECT_EQ(Director::instance().scheduler().size(), 0u);
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAfterItsDelay) {
    node_->scheduleOnce(recorder(), "once", 0.5f);
    EXPECT_TRUE(node_->isScheduled("once"));
    frames(100);
    EXPECT_EQ(calls_, (Frames{30}));
    EXPECT_FALSE(node_->isScheduled("once"));
}

TEST_F(SchedulerTest, ReschedulingANameReplacesIt) {
    int old = 0;
    node_->schedule([&](float) { ++old; }, "timer", 0.2f);
    frames(5);
    node_->schedule(recorder(), "timer", 0.1f); // counts from now
    frames(24);
    EXPECT_EQ(old, 0);
    // The new timer starts at frame 5 and fires every 6 frames from there. The old one would have
    // come at frame 12.
    EXPECT_EQ(calls_, (Frames{11, 17, 23, 29}));
}

TEST_F(SchedulerTest, TimerStartedDuringAFrameCountsFromThatFrame) {
    // From a timer callback (frame 12) and from work on the main-thread queue,
    // which runs before the timers of its frame (frame 1).
    node_->scheduleOnce([&](float) { node_->scheduleOnce(recorder(), "second", 0.1f); }, "first",
                        0.2f);
    MainThreadQueue::instance().post([&] { node_->scheduleOnce(recorder(), "queued", 0.1f); });
    frames(40);
    // The queued work runs in frame 1 and its timer fires 6 frames later, at 7; "first" fires at
    // 12 and its follower at 18.
    EXPECT_EQ(calls_, (Frames{7, 18}));
}

TEST_F(SchedulerTest, ReschedulingItselfFromInsideTheCallbackKeepsTime) {
    // As a screen's start function does: unschedule-if-scheduled, schedule.
    int calls = 0;
    std::function<void(float)> tick = [&](float) {
        ++calls;
        node_->unschedule("tick");
        node_->schedule(tick, "tick", 0.2f);
    };
    node_->schedule(tick, "tick", 0.2f);
    frames(60);
    // Each call starts a fresh 12-frame interval from its own frame, so 60 frames hold five calls;
    // a frame lost at every restart would leave four.
    EXPECT_EQ(calls, 5);
}

TEST_F(SchedulerTest, OffStageTimersPauseAndCleanupEndsThemForGood) {
    // Holds the node while it has no parent; the scene's reference goes with the removal.
    RefPtr<Node> keep(node_);
    node_->schedule(recorder(), "timer", 0.2f);
    frames(6);
    node_->removeFromParent(false); // paused while off stage
    frames(100);
    EXPECT_TRUE(calls_.empty());
    scene_->addChild(node_);
    frames(6);
    // 6 frames on stage, 100 off and 6 on again: the 12 frames on stage complete the interval at
    // frame 112.
    EXPECT_EQ(calls_, (Frames{112}));

    node_->removeFromParent(true);
    EXPECT_FALSE(node_->isScheduled("timer"));
    scene_->addChild(node_);
    frames(50);
    EXPECT_EQ(calls_, (Frames{112}));
}

TEST_F(SchedulerTest, CallbackThatRemovesItsNodeStopsItsOtherTimers) {
    // The node is released inside its own callback (AddressSanitizer watches
    // that nothing touches it afterwards).
    auto fresh = Node::create();
    scene_->addChild(fresh);
    WeakRef<Node> watch(fresh.get());
    Node* raw = fresh.get();
    // Leaves the scene as the node's last owner, so the removal in the callback destroys it.
    fresh.reset();
    int later = 0;
    raw->schedule([raw](float) { raw->removeFromParent(true); }, "remove", 0.1f);
    raw->schedule([&later](float) { ++later; }, "later", 0.1f);
    frames(20);
    EXPECT_FALSE(watch);
    EXPECT_EQ(later, 0);
}

TEST_F(SchedulerTest, HalfTheFrameRateHalvesTheFramesPerInterval) {
    // At 30 frames a second 0.2 s is 6 frames, for the timer and the move action alike.
    Director::instance().setAnimationInterval(1.0 / 30);
    node_->schedule(recorder(), "timer", 0.2f);
    bool moved = false;
    node_->runAction(MoveTo::create(0.2f, {10, 0}));
    frames(6);
    moved = node_->position() == Vec2(10, 0);
    frames(12);
    EXPECT_EQ(calls_, (Frames{6, 12, 18}));
    EXPECT_TRUE(moved);

    dts_.clear();
    node_->schedule(recorder(), "step");
    frames(1);
    EXPECT_FLOAT_EQ(dts_.back(), 1.0f / 30);
}

TEST_F(SchedulerTest, NonsenseIntervalsAreClampedNotTrusted) {
    // Not a number and negative intervals mean every frame; an endless one
    // never comes.
    int nan = 0, negative = 0, endless = 0;
    node_->schedule([&nan](float) { ++nan; }, "nan", std::numeric_limits<float>::quiet_NaN());
    node_->schedule([&negative](float) { ++negative; }, "negative", -1.0f);
    node_->scheduleOnce([&endless](float) { ++endless; }, "endless",
                        std::numeric_limits<float>::infinity());
    frames(3);
    EXPECT_EQ(nan, 3);
    EXPECT_EQ(negative, 3);
    EXPECT_EQ(endless, 0);
    EXPECT_TRUE(node_->isScheduled("endless"));
}

TEST_F(SchedulerTest, StoppedFrameLoopRunsNothingAndCountsNoTime) {
    node_->schedule(recorder(), "timer", 0.2f);
    frames(6);
    Director::instance().stopAnimation();
    frames(100);
    EXPECT_TRUE(calls_.empty());
    Director::instance().startAnimation();
    frames(6);
    // Frame numbers go on while the loop is stopped, but the timer gains nothing from those 100
    // frames: 6 + 100 + 6 = 112.
    EXPECT_EQ(calls_, (Frames{112}));
}

} // namespace
