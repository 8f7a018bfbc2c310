#include "EngineFixture.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/node/Node.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

class ActionTiming : public EngineFixture {
protected:
    /// A node on stage, child of the running scene.
    Node* addNode() {
        auto node = Node::create();
        scene_->addChild(node);
        return node.get();
    }

    /// Steps frames until `flag` turns true (at most `limit`); the number of
    /// frames that took, or -1.
    int framesUntil(const bool& flag, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (flag) return i;
        }
        return -1;
    }
};

TEST_F(ActionTiming, MoveEndsOnItsLastFrameWithLinearStepsOnTheWay) {
    Node* node = addNode();
    node->setPosition(10, 20);
    node->runAction(MoveTo::create(0.2f, {130, 80}));
    for (int i = 1; i <= 11; ++i) {
        frames(1);
        EXPECT_NEAR(node->position().x, 10 + 120.0f * i / 12, 1e-4) << "frame " << i;
        EXPECT_NEAR(node->position().y, 20 + 60.0f * i / 12, 1e-4) << "frame " << i;
        EXPECT_EQ(node->numberOfRunningActions(), 1) << "frame " << i;
    }
    frames(1);
    EXPECT_EQ(node->position(), Vec2(130, 80));
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

// Every kind of "to"/"by" action: halfway value and exact end value, always
// measured from the node's value when the action started.
TEST_F(ActionTiming, EachKindGoesLinearlyFromItsStartValue) {
    struct Case {
        const char* name;
        std::function<RefPtr<Action>()> make;
        std::function<float(Node*)> read;
        float half, end;
    } cases[] = {
        {"MoveTo",
         [] {
             return MoveTo::create(0.2f, {100, 0});
         },
         [](Node* n) { return n->position().x; }, 70, 100},
        {"MoveBy",
         [] {
             return MoveBy::create(0.2f, {0, -30});
         },
         [](Node* n) { return n->position().y; }, 25, 10},
        {"ScaleTo", [] { return ScaleTo::create(0.2f, 3.0f); }, [](Node* n) { return n->scaleY(); },
         1.75f, 3},
        {"ScaleTo x", [] { return ScaleTo::create(0.2f, 2.0f, 0.5f); },
         [](Node* n) { return n->scaleX(); }, 1.25f, 2},
        {"ScaleTo y", [] { return ScaleTo::create(0.2f, 2.0f, 0.5f); },
         [](Node* n) { return n->scaleY(); }, 0.5f, 0.5f},
        {"RotateTo", [] { return RotateTo::create(0.2f, -10); },
         [](Node* n) { return n->rotation(); }, 0, -10},
        {"FadeTo", [] { return FadeTo::create(0.2f, 0); },
         [](Node* n) { return static_cast<float>(n->opacity()); }, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->setPosition(40, 40);
        node->setScaleX(0.5f);
        node->setScaleY(0.5f);
        node->setRotation(10);
        node->setOpacity(200);
        node->runAction(c.make());
        frames(6);
        EXPECT_NEAR(c.read(node), c.half, 1e-4);
        frames(6);
        EXPECT_EQ(c.read(node), c.end);
        node->removeFromParent();
    }
}

// When the call at the end of a chain fires, counted in frames from the
// frame the chain was started in.
TEST_F(ActionTiming, CallAtTheEndOfAChainFiresOnTheExactFrame) {
    using Make = std::function<RefPtr<Action>(bool&)>;
    auto call = [](bool& fired) { return CallFunc::create([&fired] { fired = true; }); };
    struct Case {
        const char* name;
        Make make;
        int frame;
    } cases[] = {
        {"call alone", [&](bool& f) { return call(f); }, 1},
        {"delay 0.1 then call",
         [&](bool& f) {
             return Sequence::create({DelayTime::create(0.1f), call(f)});
         },
         6},
        {"scale 0.2, scale 0.1, call",
         [&](bool& f) {
             return Sequence::create(
                 {ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.1f, 1.0f), call(f)});
         },
         18},
        {"bounce 0.2 + 0.15 + 0.15, call",
         [&](bool& f) {
             return Sequence::create({ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.15f, 0.9f),
                                      ScaleTo::create(0.15f, 1.0f), call(f)});
         },
         30},
        {"spawn of 0.3 and 0.2, then call",
         [&](bool& f) {
             return Sequence::create(
                 {Spawn::create({FadeTo::create(0.3f, 255), ScaleTo::create(0.2f, 1.0f)}),
                  call(f)});
         },
         18},
        {"two delays of a frame and a half, then call",
         [&](bool& f) {
             return Sequence::create(
                 {DelayTime::create(0.025f), DelayTime::create(0.025f), call(f)});
         },
         3},
        {"call inside a spawn", [&](bool& f) { return Spawn::create({call(f)}); }, 1},
        {"sequence nested in a sequence",
         [&](bool& f) {
             return Sequence::create(
                 {Sequence::create({DelayTime::create(0.05f), DelayTime::create(0.05f)}),
                  DelayTime::create(0.7f), call(f)});
         },
         48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->setScale(0.1f);
        bool fired = false;
        node->runAction(c.make(fired));
        EXPECT_EQ(framesUntil(fired), c.frame);
        node->removeFromParent();
    }
}

TEST_F(ActionTiming, ChainEndsExactlyWhereItsStepsSay) {
    // The values at each call are the exact end values of the steps before.
    Node* node = addNode();
    node->setScale(0.1f);
    std::vector<float> seen;
    node->runAction(Sequence::create({
        ScaleTo::create(0.2f, 1.2f),
        CallFuncN::create([&seen](Node* n) { seen.push_back(n->scale()); }),
        ScaleTo::create(0.1f, 1.0f),
        CallFuncN::create([&seen](Node* n) { seen.push_back(n->scale()); }),
    }));
    frames(18);
    EXPECT_EQ(seen, (std::vector<float>{1.2f, 1.0f}));
}

// Each step of an opening sequence starts the next one from its completion:
// a 1.0 s delay, a 0.8 s rise, a 0.3 + 0.1 s pop, a 1.6 s hold and a 0.4 s
// descent, 4.2 s in all, on a screen node and its child.
TEST_F(ActionTiming, ChainOfCompletionsStartingNewActionsKeepsExactTime) {
    Node* screen = addNode();
    auto child = Node::create();
    screen->addChild(child);
    Node* oldMan = child.get();
    oldMan->setPosition(162, -200);
    std::vector<std::pair<std::string, int64_t>> steps;
    int64_t start = frame();
    auto mark = [&steps, start](const char* what) {
        steps.emplace_back(what, Director::instance().frame() - start);
    };

    std::function<void()> hide = [=] { mark("hidden"); };
    auto hold = [=] {
        mark("popped");
        screen->runAction(
            Sequence::create({DelayTime::create(1.6f), CallFunc::create([=] {
                                  mark("held");
                                  oldMan->runAction(Sequence::create(
                                      {MoveTo::create(0.4f, {162, -200}), CallFunc::create(hide)}));
                              })}));
    };
    auto pop = [=](Node* moved) {
        mark("risen");
        moved->runAction(Sequence::create(
            {ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.1f, 1.0f), CallFunc::create(hold)}));
    };
    auto play = [=] {
        mark("play");
        oldMan->runAction(
            Sequence::create({MoveTo::create(0.8f, {162, 135}), CallFuncN::create(pop)}));
    };
    screen->runAction(Sequence::create({DelayTime::create(1.0f), CallFunc::create(play)}));

    frames(260);
    using Steps = std::vector<std::pair<std::string, int64_t>>;
    EXPECT_EQ(
        steps,
        (Steps{{"play", 60}, {"risen", 108}, {"popped", 132}, {"held", 228}, {"hidden", 252}}));
    EXPECT_EQ(oldMan->position(), Vec2(162, -200));
}

TEST_F(ActionTiming, ActionStartedByATimerCountsFromTheTimersFrame) {
    // Timers run before actions in a frame; an action they start still takes
    // its first step on the next frame.
    Node* node = addNode();
    node->scheduleOnce(
        [node](float) {
            node->runAction(MoveTo::create(0.2f, {12, 0}));
        },
        "go", 0.1f);
    frames(17);
    EXPECT_NEAR(node->position().x, 11, 1e-4);
    frames(1);
    EXPECT_EQ(node->position(), Vec2(12, 0));
}

TEST_F(ActionTiming, RepeatForeverKeepsItsPeriod) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(
        Sequence::create({RotateTo::create(0.6f, 10), RotateTo::create(0.6f, -10)})));
    // Period 72 frames: +10 at 36 + 72n, -10 at 72n.
    for (int n = 0; n < 100; ++n) {
        frames(36);
        ASSERT_EQ(node->rotation(), 10.0f) << "period " << n;
        frames(36);
        ASSERT_EQ(node->rotation(), -10.0f) << "period " << n;
    }
    // Halfway through the swing it passes zero.
    frames(18);
    EXPECT_NEAR(node->rotation(), 0.0f, 1e-4);
}

TEST_F(ActionTiming, RepeatForeverHandsOnLeftOverTimeBetweenRounds) {
    // A round of a frame and a half: rounds end at 1.5, 3, 4.5, ... frames,
    // so 100 rounds take exactly 150 frames.
    Node* node = addNode();
    int rounds = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.025f), CallFunc::create([&rounds] { ++rounds; })})));
    frames(149);
    EXPECT_EQ(rounds, 99);
    frames(1);
    EXPECT_EQ(rounds, 100);
}

TEST_F(ActionTiming, RepeatForeverOfACallRunsOncePerFrame) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&calls] { ++calls; })));
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionTiming, RepeatForeverRunsALeadingCallInTheFrameTheRoundBegins) {
    Node* node = addNode();
    std::vector<int64_t> at;
    int64_t start = frame();
    node->runAction(RepeatForever::create(Sequence::create(
        {CallFunc::create([&] { at.push_back(Director::instance().frame() - start); }),
         DelayTime::create(0.1f)})));
    frames(19);
    // The first round begins at the start frame itself (its call can only be
    // seen on the first step); later rounds begin exactly every 6 frames.
    EXPECT_EQ(at, (std::vector<int64_t>{1, 6, 12, 18}));
}

TEST_F(ActionTiming, RepeatRunsItsRoundsOnExactFramesThenHandsOnTheRest) {
    // Rounds of a call and 1.5 frames' wait; the step after the repeat gets
    // the time its last round left over.
    struct Case {
        int times;
        std::vector<int64_t> rounds; // frames the round's call runs in
        int64_t after;               // frame the following call runs in
    } cases[] = {
        {1, {1}, 2}, {3, {1, 2, 3}, 5}, {4, {1, 2, 3, 5}, 6}, {0, {}, 1}, {-2, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        Node* node = addNode();
        std::vector<int64_t> rounds;
        int64_t after = -1;
        const int64_t start = frame();
        node->runAction(Sequence::create({
            Repeat::create(
                Sequence::create({CallFunc::create([&] { rounds.push_back(frame() - start); }),
                                  DelayTime::create(0.025f)}),
                c.times),
            CallFunc::create([&] { after = frame() - start; }),
        }));
        frames(10);
        EXPECT_EQ(rounds, c.rounds);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(node->numberOfRunningActions(), 0);
        node->removeFromParent();
    }
}

TEST_F(ActionTiming, RepeatOfNothingFinishesAtOnce) {
    Node* node = addNode();
    bool after = false;
    node->runAction(
        Sequence::create({Repeat::create(nullptr, 5), CallFunc::create([&] { after = true; })}));
    frames(1);
    EXPECT_TRUE(after);
}

TEST_F(ActionTiming, NodeOffStageDoesNotAdvance) {
    auto loose = Node::create();
    loose->runAction(MoveTo::create(0.2f, {120, 0}));
    frames(30);
    EXPECT_EQ(loose->position(), Vec2(0, 0));
    scene_->addChild(loose);
    frames(6);
    EXPECT_NEAR(loose->position().x, 60, 1e-4);
    // Taken off stage without cleanup: paused, then resumed where it was.
    loose->removeFromParent(false);
    frames(30);
    EXPECT_NEAR(loose->position().x, 60, 1e-4);
    scene_->addChild(loose);
    frames(6);
    EXPECT_EQ(loose->position(), Vec2(120, 0));
}

TEST_F(ActionTiming, StopAllActionsStopsAndANewScaleStartsFromWhereItWas) {
    Node* node = addNode();
    node->setScale(0.001f);
    bool fired = false;
    node->runAction(Sequence::create(
        {ScaleTo::create(0.2f, 1.1f), CallFunc::create([&fired] { fired = true; })}));
    frames(6);
    float mid = node->scale();
    EXPECT_NEAR(mid, (0.001f + 1.1f) / 2, 1e-4);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    frames(30);
    EXPECT_FALSE(fired);
    EXPECT_EQ(node->scale(), mid);

    node->runAction(ScaleTo::create(0.2f, 0.001f));
    frames(6);
    EXPECT_NEAR(node->scale(), (mid + 0.001f) / 2, 1e-4);
    frames(6);
    EXPECT_EQ(node->scale(), 0.001f);
}

TEST_F(ActionTiming, CallbackThatRestartsItsNodesPulseReplacesIt) {
    // The pulse is stopped and restarted from inside a call of the node's
    // own chain; the old chain must not run on.
    Node* node = addNode();
    int ends = 0;
    std::function<void()> restart;
    auto pulse = [&] {
        return Sequence::create({ScaleTo::create(0.2f, 3.0f), ScaleTo::create(0.1f, 1.0f),
                                 CallFunc::create([&ends] { ++ends; })});
    };
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                          node->stopAllActions();
                                          node->setScale(1.0f);
                                          node->runAction(pulse());
                                      }),
                                      CallFunc::create([&ends] { ends += 100; })}));
    frames(6 + 18);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(node->scale(), 1.0f);
}

// A call that removes its own node (with cleanup, so the node is released
// at once) inside each kind of composite: nothing after it may run or touch
// the freed node (AddressSanitizer watches the second half).
TEST_F(ActionTiming, CallThatRemovesItsNodeEndsTheComposite) {
    using Make = std::function<RefPtr<Action>(RefPtr<FiniteTimeAction> remove, bool& after)>;
    auto later = [](bool& after) { return CallFunc::create([&after] { after = true; }); };
    struct Case {
        const char* name;
        Make make;
        float removesAfter; // seconds until the removing call runs
    } cases[] = {
        {"sequence",
         [&](auto remove, bool& a) {
             return Sequence::create({remove, later(a), MoveBy::create(0.1f, {1, 1})});
         },
         0},
        {"spawn",
         [&](auto remove, bool& a) {
             return Spawn::create({remove, later(a), ScaleTo::create(0.1f, 2)});
         },
         0},
        {"repeat forever",
         [&](auto remove, bool& a) {
             return RepeatForever::create(Sequence::create({remove, later(a)}));
         },
         0},
        {"nested",
         [&](auto remove, bool& a) {
             return RepeatForever::create(Sequence::create(
                 {DelayTime::create(0.05f), Spawn::create({Sequence::create({remove}), later(a)}),
                  later(a)}));
         },
         0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto created = Node::create();
        scene_->addChild(created);
        WeakRef<Node> watch(created.get());
        created.reset(); // the scene holds the only reference
        bool after = false;
        auto remove = CallFuncN::create([](Node* n) { n->removeFromParent(true); });
        watch.get()->runAction(c.make(remove, after));
        // A second action on the same node, later in the manager's order,
        // due in the frame of the removal.
        watch.get()->runAction(Sequence::create({DelayTime::create(c.removesAfter), later(after)}));
        frames(10);
        EXPECT_FALSE(watch) << "the node was not released";
        EXPECT_FALSE(after);
    }
    EXPECT_EQ(Director::instance().actionManager().size(), 0u);
}

TEST_F(ActionTiming, CallThatReplacesTheSceneIsSafe) {
    auto node = Node::create();
    scene_->addChild(node);
    WeakRef<Scene> oldScene(scene_);
    bool after = false;
    node->runAction(Sequence::create(
        {CallFunc::create([] { Director::instance().replaceScene(Scene::create()); }),
         DelayTime::create(0.1f), CallFunc::create([&after] { after = true; })}));
    node.reset();
    frames(10);
    EXPECT_FALSE(oldScene);
    EXPECT_FALSE(after);
}

TEST_F(ActionTiming, CallFuncNReceivesTheNodeItRunsOn) {
    Node* node = addNode();
    Node* got = nullptr;
    node->runAction(CallFuncN::create([&got](Node* n) { got = n; }));
    frames(1);
    EXPECT_EQ(got, node);
}

TEST_F(ActionTiming, NonsenseDurationsFinishAtOnce) {
    Node* node = addNode();
    bool fired = false;
    node->runAction(Sequence::create({MoveTo::create(-1.0f, {5, 5}),
                                      DelayTime::create(std::numeric_limits<float>::quiet_NaN()),
                                      CallFunc::create([&fired] { fired = true; })}));
    frames(1);
    EXPECT_TRUE(fired);
    EXPECT_EQ(node->position(), Vec2(5, 5));
}

} // namespace
