/*
 * Queues touches for the dispatcher, runs frames, and compares what the listeners heard, line by
 * line and in order. A test hangs listeners on nodes under the fixture's scene, feeds touches()
 * and calls frames() before it looks at the result. The listeners built by the helpers write to
 * one shared log, so its order shows both who heard a phase and who heard it first. Tests that
 * need other behaviour replace single handlers after the helper has returned, and the clamping
 * test records positions instead of names.
 */
#include "EngineFixture.h"
#include "engine/node/Node.h"
#include "engine/touch/TouchDispatcher.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// Builds listeners that write "name:phase" lines into one shared log.
class TouchDispatch : public EngineFixture {
protected:
    TouchDispatcher& touches() { return Director::instance().touchDispatcher(); }

    // The returned pointer is borrowed. Once the local reference goes, the parent keeps the node
    // alive, so the pointer holds only while the node stays in the tree or a test keeps a
    // reference of its own.
    Node* addNode(Node* parent, int z = 0) {
        auto node = Node::create();
        parent->addChild(node, z);
        return node.get();
    }

    // What onBegan returns is the claim: with claims false the listener hears the began phase and
    // nothing after it. The handlers copy name, since callers pass temporaries. The returned
    // pointer lets a test change the listener after it was added, as with interceptsDescendants.
    TouchListenerOneByOne* oneByOne(Node* node, const std::string& name, bool claims,
                                    bool swallows = false) {
        auto l = TouchListenerOneByOne::create();
        l->swallowTouches = swallows;
        l->onBegan = [this, name, claims](const Touch&) {
            log.push_back(name + ":began");
            return claims;
        };
        l->onMoved = [this, name](const Touch&) { log.push_back(name + ":moved"); };
        l->onEnded = [this, name](const Touch&) { log.push_back(name + ":ended"); };
        l->onCancelled = [this, name](const Touch&) { log.push_back(name + ":cancelled"); };
        node->addTouchListener(l);
        return l.get();
    }

    // These handlers return nothing, so such a listener claims nothing and still hears the later
    // phases. It writes one line per call, not one per touch in the call.
    void allAtOnce(Node* node, const std::string& name) {
        auto l = TouchListenerAllAtOnce::create();
        l->onBegan = [this, name](const auto&) { log.push_back(name + ":began"); };
        l->onMoved = [this, name](const auto&) { log.push_back(name + ":moved"); };
        l->onEnded = [this, name](const auto&) { log.push_back(name + ":ended"); };
        l->onCancelled = [this, name](const auto&) { log.push_back(name + ":cancelled"); };
        node->addTouchListener(l);
    }

    /// Down, one move and up, each in a frame of its own.
    void touchMoveLift(int id = 0) {
        touches().queueBegan(id, {10, 10});
        frames(1);
        touches().queueMoved(id, {12, 10});
        frames(1);
        touches().queueEnded(id, {12, 10});
        frames(1);
    }

    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

// Both nodes have z 0, so the one added later lies above and is asked first. Its refusal does not
// stop the walk: "below" is asked next, claims the touch, and alone gets the move and the end.
TEST_F(TouchDispatch, OnlyAClaimantHearsTheMovesAndTheEnd) {
    oneByOne(addNode(scene_), "below", true);
    oneByOne(addNode(scene_), "above", false);
    touchMoveLift();
    EXPECT_EQ(log, (Lines{"above:began", "below:began", "below:moved", "below:ended"}));
}

// A swallowing claim ends the walk at "top", and the two listeners below then miss the later
// phases as well. Without swallowing, all three hear each phase, in the reverse of the order in
// which they are added here.
TEST_F(TouchDispatch, SwallowingStopsEveryListenerBelow) {
    struct Case {
        bool swallows;
        Lines expected;
    } cases[] = {
        {true, {"top:began", "top:moved", "top:ended"}},
        {false,
         {"top:began", "lower:began", "all:began", "top:moved", "lower:moved", "all:moved",
          "top:ended", "lower:ended", "all:ended"}},
    };
    for (const auto& c : cases) {
        // Running SetUp again gives each case a scene without the nodes of the last one. The log
        // belongs to this class and is not reset there, so the loop clears it by hand.
        SetUp();
        allAtOnce(addNode(scene_), "all");
        oneByOne(addNode(scene_), "lower", true);
        oneByOne(addNode(scene_), "top", true, c.swallows);
        touchMoveLift();
        EXPECT_EQ(log, c.expected) << "swallows " << c.swallows;
        log.clear();
    }
}

TEST_F(TouchDispatch, TopMostDrawnHearsFirst) {
    // Drawn: low (z -1), parent, first, second (both z 0), high (z 2), then
    // the later sibling of the parent. Touches go the other way round, and an
    // intercepting listener of the parent comes before the parent's children.
    Node* parent = addNode(scene_);
    oneByOne(addNode(parent, 2), "high", false);
    oneByOne(addNode(parent, -1), "low", false);
    oneByOne(addNode(parent), "first", false);
    oneByOne(addNode(parent), "second", false);
    // Two listeners of one node end up in different places: "interceptor" moves ahead of all the
    // children, while "parent" keeps the node's own place, after the children at z 0 and before
    // the one at z -1. Nobody claims or swallows, so the log is the bare order of asking.
    oneByOne(parent, "parent", false);
    oneByOne(parent, "interceptor", false)->interceptsDescendants = true;
    oneByOne(addNode(scene_), "sibling", false);
    touches().queueBegan(0, {10, 10});
    frames(1);
    EXPECT_EQ(log, (Lines{"sibling:began", "interceptor:began", "high:began", "second:began",
                          "first:began", "parent:began", "low:began"}));
}

TEST_F(TouchDispatch, MovesAndEndFollowTheOrderOfClaiming) {
    // The child registered first but hears after its intercepting parent.
    Node* parent = addNode(scene_);
    oneByOne(addNode(parent), "child", true);
    oneByOne(parent, "interceptor", true)->interceptsDescendants = true;
    touchMoveLift();
    // Both claim and neither swallows, so both stay on the touch. The later phases repeat the
    // order of the began lines, not the order in which the listeners were added.
    EXPECT_EQ(log, (Lines{"interceptor:began", "child:began", "interceptor:moved", "child:moved",
                          "interceptor:ended", "child:ended"}));
}

TEST_F(TouchDispatch, HiddenOrRemovedNodesHearNothing) {
    enum class Change { HideNode, HideAncestor, RemoveWithCleanup, RemoveKeepingIt };
    for (Change change : {Change::HideNode, Change::HideAncestor, Change::RemoveWithCleanup,
                          Change::RemoveKeepingIt}) {
        SetUp();
        Node* ancestor = addNode(scene_);
        Node* node = addNode(ancestor);
        // Holds the node past removeFromParent, so in the removal cases the silence cannot be put
        // down to the node having been destroyed.
        RefPtr<Node> keep(node);
        oneByOne(node, "one", true);
        allAtOnce(node, "all");
        switch (change) {
        case Change::HideNode:
            node->setVisible(false);
            break;
        case Change::HideAncestor:
            ancestor->setVisible(false);
            break;
        case Change::RemoveWithCleanup:
            node->removeFromParent(true);
            break;
        case Change::RemoveKeepingIt:
            node->removeFromParent(false);
            break;
        }
        touchMoveLift();
        EXPECT_EQ(log, Lines{}) << "change " << static_cast<int>(change);
        log.clear();
    }
}

TEST_F(TouchDispatch, NoTouchReachesAnyoneDuringATransition) {
    auto next = Scene::create();
    oneByOne(addNode(scene_), "old", true);
    oneByOne(addNode(next.get()), "new", true);
    allAtOnce(addNode(next.get()), "all");
    // A finger that is down when the transition starts and lifts during it.
    touches().queueBegan(0, {10, 10});
    frames(1);
    Director::instance().replaceScene(next, TransitionKind::Flip);
    // Finger 1 taps in each of the 30 transition frames, and finger 0, which "old" had claimed,
    // lifts in frame 5. Neither leaves a line: "old" gets no end and no cancellation, and the
    // incoming scene gets no began.
    for (int i = 0; i < 30; ++i) {
        touches().queueBegan(1, {10, 10});
        touches().queueEnded(1, {10, 10});
        if (i == 5) touches().queueEnded(0, {10, 10});
        frames(1);
        ASSERT_TRUE(Director::instance().isInTransition()) << "frame " << i;
    }
    EXPECT_EQ(log, Lines{"old:began"});
    // The thirty-first frame after the request ends the transition, and from then on a new touch
    // reaches the new scene as usual.
    frames(1);
    EXPECT_FALSE(Director::instance().isInTransition());
    log.clear();
    touchMoveLift();
    EXPECT_EQ(
        log, (Lines{"new:began", "all:began", "new:moved", "all:moved", "new:ended", "all:ended"}));
}

TEST_F(TouchDispatch, AStolenTouchIsCancelledForEveryoneElse) {
    Node* parent = addNode(scene_);
    allAtOnce(addNode(scene_, -1), "all");
    oneByOne(addNode(parent), "button", true);
    auto* thief = oneByOne(parent, "thief", true);
    thief->interceptsDescendants = true;
    // Replaces the logging handler that oneByOne installed. The steal happens while the move is
    // being delivered, before "button" and "all" have had it, so they hear cancelled in place of
    // moved. The thief keeps the touch through to its end.
    thief->onMoved = [&](const Touch& t) {
        log.push_back("thief:moved");
        touches().stealTouch(thief, t.id);
    };
    touchMoveLift();
    EXPECT_EQ(log, (Lines{"thief:began", "button:began", "all:began", "thief:moved",
                          "button:cancelled", "all:cancelled", "thief:ended"}));
}

TEST_F(TouchDispatch, AFingerThatBeginsAgainEndsItsOldTouchFirst) {
    oneByOne(addNode(scene_), "one", true);
    touches().queueBegan(0, {10, 10});
    frames(1);
    // The second began arrives while the first touch is still open. The listener hears a
    // cancellation before the new began, so each began it gets is closed by exactly one end or
    // cancellation, even with all of this in one frame.
    touches().queueBegan(0, {20, 20}); // its end was lost
    touches().queueEnded(0, {20, 20});
    frames(1);
    EXPECT_EQ(log, (Lines{"one:began", "one:cancelled", "one:began", "one:ended"}));
}

TEST_F(TouchDispatch, ANodeMayRemoveItselfFromItsOwnHandlers) {
    // Each phase in turn removes the only owner of the node (run under asan).
    for (const char* phase : {"began", "moved", "ended"}) {
        SetUp();
        Node* node = addNode(scene_);
        Node* other = addNode(scene_, -1);
        oneByOne(other, "other", true);
        auto* l = oneByOne(node, "self", true);
        std::string when = phase;
        // No RefPtr is kept here, so the scene's reference goes while one of the node's own
        // handlers is running. The lambda copies both the pointer and the std::string, and the
        // comparison with now is by content, not by address.
        auto removeIf = [node, when](const char* now) {
            if (when == now) node->removeFromParent(true);
        };
        l->onBegan = [removeIf](const Touch&) {
            removeIf("began");
            return true;
        };
        l->onMoved = [removeIf](const Touch&) { removeIf("moved"); };
        l->onEnded = [removeIf](const Touch&) { removeIf("ended"); };
        touchMoveLift();
        // The child left over is "other". It lies at z -1 and so hears each phase after the node
        // that removes itself; its ended line coming last shows that delivery went on past the
        // removal.
        EXPECT_EQ(scene_->children().size(), 1u) << phase;
        EXPECT_EQ(log.back(), "other:ended") << phase;
        log.clear();
    }
}

} // namespace

TEST_F(TouchDispatch, FarOffTouchesArriveClampedSoTheirDifferencesFitAnInt) {
    auto l = TouchListenerOneByOne::create();
    std::vector<Vec2> seen;
    l->onBegan = [&](const Touch& t) {
        seen.push_back(t.location);
        return true;
    };
    l->onMoved = [&](const Touch& t) { seen.push_back(t.location); };
    l->onEnded = [&](const Touch& t) { seen.push_back(t.location); };
    addNode(scene_)->addTouchListener(l);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    touches().queueBegan(0, {1e30f, -inf});
    frames(1);
    touches().queueMoved(0, {nan, 12.5f});
    frames(1);
    touches().queueEnded(0, {-3e38f, inf});
    frames(1);
    // Each coordinate is limited on its own: 1e30 becomes kTouchLimit, minus infinity becomes
    // -kTouchLimit, NaN becomes 0, and 12.5 passes unchanged.
    const std::vector<Vec2> expected = {
        {kTouchLimit, -kTouchLimit}, {0, 12.5f}, {-kTouchLimit, kTouchLimit}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].x, expected[i].x) << i;
        EXPECT_EQ(seen[i].y, expected[i].y) << i;
    }
    // Two touches can lie at most kTouchLimit - (-kTouchLimit) apart on one axis, which is twice
    // the limit. The comparison is made in double, which holds the largest int exactly where float
    // would round it.
    EXPECT_LT(2.0 * kTouchLimit, static_cast<double>(std::numeric_limits<int>::max()));
}
