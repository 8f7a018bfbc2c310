/*
 * Checks the order and timing of scene changes and what is drawn while one runs. Probe nodes in
 * the scenes write their stage callbacks into one list together with the director's frame number,
 * so a whole change can be compared with a list of expected calls. The drawing tests tell the
 * scenes apart by the colour of their full-screen layers, looked up in the frame's draw list. A
 * change asked for with replaceScene takes effect in the next frame; a transition then lasts 30
 * frames and is over in the one after them.
 */
#include "EngineFixture.h"
#include "engine/node/Layer.h"
#include "engine/node/Node.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Call {
    std::string what; // "<node> <callback>"
    int64_t frame;
    // Compares the text and the frame, so the right callback in the wrong frame fails too.
    bool operator==(const Call&) const = default;
};

// gtest prints values through this operator, so a failed comparison shows calls in the form {in
// onEnter @12}.
std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << "{" << c.what << " @" << c.frame << "}";
}

/// Logs every stage callback it receives, with the frame it came in.
class Probe : public Node {
public:
    // The log is kept by reference, so the vector has to outlive the last callback the probe
    // receives.
    Probe(std::string name, std::vector<Call>& log) : name_(std::move(name)), log_(log) {}
    void onEnter() override {
        // Each override notes the call before handing it to Node, so the line stands ahead of
        // anything the base class sets off. The base call must stay, since Node does its own stage
        // handling there.
        note("onEnter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("onEnterTransitionDidFinish");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("onExitTransitionDidStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        note("onExit");
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }

private:
    void note(const char* what) {
        log_.push_back({name_ + " " + what, Director::instance().frame()});
    }
    std::string name_;
    std::vector<Call>& log_;
};

constexpr Color4B kOutColor{200, 0, 0, 255};
constexpr Color4B kInColor{0, 0, 200, 255};

/// A scene holding a probe and a full-screen colour layer.
RefPtr<Scene> probedScene(const char* name, std::vector<Call>& log, Color4B color) {
    auto scene = Scene::create();
    scene->addChild(makeRef<Probe>(name, log));
    scene->addChild(LayerColor::create(color));
    return scene;
}

/// The quad of the screen with `color`, if this frame draws it.
const DrawQuad* screenQuad(Color4B color) {
    // Alpha is left out of the comparison, so a layer is found whatever its opacity. The last
    // condition refuses colours without red and blue, which keeps black quads from matching. The
    // result points into the draw list and is good only as long as that list is unchanged.
    for (const auto& q : Director::instance().drawList().quads())
        if (!q.texture && q.color.r == color.r && q.color.b == color.b && q.color.g == color.g &&
            (color.r || color.b))
            return &q;
    return nullptr;
}

/// The alpha of a full-screen black quad drawn last this frame, or -1.
int blackAlpha() {
    // Only the last quad counts, because it covers whatever was drawn before it. Corners 0 and 2
    // are opposite ones, so (0, 0) and (320, 480) mean the whole screen. The result -1 lies
    // outside the alpha range of 0 to 255 and cannot be mistaken for a fully transparent quad.
    const auto& quads = Director::instance().drawList().quads();
    if (quads.empty()) return -1;
    const DrawQuad& q = quads.back();
    bool black = !q.texture && q.color.r == 0 && q.color.g == 0 && q.color.b == 0;
    bool full = q.corners[0] == Vec2(0, 0) && q.corners[2] == Vec2(320, 480);
    return black && full ? q.color.a : -1;
}

class Transition : public EngineFixture {
protected:
    // Puts the scene "out" on stage and lets three frames pass. Clearing the log then drops the
    // callbacks of its entry, so a test sees only what its own change causes.
    void SetUp() override {
        EngineFixture::SetUp();
        Director::instance().runWithScene(probedScene("out", log_, kOutColor));
        frames(3);
        log_.clear();
    }
    std::vector<Call> log_;
};

TEST_F(Transition, CallbacksComeInTheDocumentedOrderAndTheEntryEndsHalfASecondLater) {
    for (TransitionKind kind : {TransitionKind::Flip, TransitionKind::Fade}) {
        SCOPED_TRACE(kind == TransitionKind::Flip ? "flip" : "fade");
        // The second round starts with "in" still on stage, so an "out" scene is put back first.
        // That change has no transition and needs one frame; its callbacks are cleared before the
        // measured change.
        Director::instance().replaceScene(probedScene("out", log_, kOutColor));
        frames(1);
        log_.clear();
        // A weak reference does not keep the scene alive, so it turns false once the last owner
        // has let go.
        WeakRef<Scene> outgoing(Director::instance().runningScene());
        Director::instance().replaceScene(probedScene("in", log_, kInColor), kind);
        const int64_t change = frame() + 1; // takes effect at the end of the next frame
        // These frames are change to change + 29, all inside the transition. The single frame run
        // afterwards is change + 30, in which the outgoing scene exits and is released and the
        // entry finishes.
        frames(30);
        EXPECT_TRUE(Director::instance().isInTransition());
        EXPECT_FALSE(Director::instance().isEntryFinished());
        EXPECT_TRUE(outgoing) << "released before the transition ended";
        frames(1);
        EXPECT_FALSE(Director::instance().isInTransition());
        EXPECT_TRUE(Director::instance().isEntryFinished());
        EXPECT_FALSE(outgoing) << "outgoing scene still alive after the transition";
        EXPECT_EQ(log_, (std::vector<Call>{{"in onEnter", change},
                                           {"out onExitTransitionDidStart", change},
                                           {"out onExit", change + 30},
                                           {"out cleanup", change + 30},
                                           {"in onEnterTransitionDidFinish", change + 30}}));
    }
}

TEST_F(Transition, WithoutTransitionTheChangeIsCompleteInOneFrame) {
    WeakRef<Scene> outgoing(Director::instance().runningScene());
    Director::instance().replaceScene(probedScene("in", log_, kInColor));
    const int64_t change = frame() + 1;
    frames(1);
    EXPECT_FALSE(outgoing);
    // Without a transition the scenes do not overlap: the old one exits and is cleaned up before
    // the new one enters, and onExitTransitionDidStart is not sent. With a transition the new
    // scene enters first.
    EXPECT_EQ(log_, (std::vector<Call>{{"out onExit", change},
                                       {"out cleanup", change},
                                       {"in onEnter", change},
                                       {"in onEnterTransitionDidFinish", change}}));
    ASSERT_NE(screenQuad(kInColor), nullptr);
}

TEST_F(Transition, ChangeAskedForDuringATransitionCutsItShort) {
    Director::instance().replaceScene(probedScene("in", log_, kInColor), TransitionKind::Fade);
    const int64_t change = frame() + 1;
    frames(9);
    WeakRef<Scene> first(Director::instance().runningScene());
    Director::instance().replaceScene(probedScene("next", log_, kOutColor), TransitionKind::Flip);
    const int64_t second = frame() + 1;
    frames(60);
    EXPECT_FALSE(first);
    // Cutting short means the fade's closing callbacks all come in frame second: "out" exits and
    // is cleaned up, and the entry of "in" finishes. Only then does "next" enter and the flip
    // start its own 30 frames. The 60 frames run here go well past second + 30, so a late extra
    // call would show up as well.
    EXPECT_EQ(log_, (std::vector<Call>{{"in onEnter", change},
                                       {"out onExitTransitionDidStart", change},
                                       {"out onExit", second},
                                       {"out cleanup", second},
                                       {"in onEnterTransitionDidFinish", second},
                                       {"next onEnter", second},
                                       {"in onExitTransitionDidStart", second},
                                       {"in onExit", second + 30},
                                       {"in cleanup", second + 30},
                                       {"next onEnterTransitionDidFinish", second + 30}}));
}

TEST_F(Transition, FadeGoesThroughBlack) {
    Director::instance().replaceScene(probedScene("in", log_, kInColor), TransitionKind::Fade);
    std::vector<int> alpha;
    std::vector<char> shown; // 'o' outgoing, 'i' incoming
    for (int i = 0; i < 31; ++i) {
        frames(1);
        alpha.push_back(blackAlpha());
        shown.push_back(screenQuad(kOutColor) ? 'o' : screenQuad(kInColor) ? 'i' : '-');
    }
    // Frames 0..29 of the transition draw the black quad; frame 30 is plain.
    EXPECT_EQ(alpha.back(), -1);
    alpha.pop_back();
    // max_element gives the first of equal maxima, so an index of 15 means that full black is
    // reached there and not earlier.
    auto peak = std::max_element(alpha.begin(), alpha.end());
    EXPECT_EQ(*peak, 255);
    EXPECT_EQ(peak - alpha.begin(), 15);
    EXPECT_TRUE(std::is_sorted(alpha.begin(), peak)) << "does not darken steadily";
    EXPECT_TRUE(std::is_sorted(peak, alpha.end(), std::greater<>())) << "does not lighten steadily";
    // A straight ramp to 255 over 15 frames climbs 17 a frame. Frame 0 would then have alpha 0 and
    // frame 29 alpha 17, both within the bound of 20.
    EXPECT_LE(alpha.front(), 20);
    EXPECT_LE(alpha.back(), 20);
    // The scenes change places in frame 15, the fully black one, so the swap itself is not seen.
    // Frames 15 to 30 make 16 incoming ones, the last of them after the transition.
    EXPECT_EQ(std::string(shown.begin(), shown.end()), std::string(15, 'o') + std::string(16, 'i'));
}

TEST_F(Transition, FlipFoldsTheOldScreenAndUnfoldsTheNew) {
    Director::instance().replaceScene(probedScene("in", log_, kInColor), TransitionKind::Flip);
    std::vector<float> width;
    std::string shown;
    for (int i = 0; i < 31; ++i) {
        frames(1);
        const DrawQuad* q = screenQuad(kOutColor);
        shown.push_back(q ? 'o' : 'i');
        // One of the two screens has to be in the draw list in each frame. That includes frame 15,
        // where the new one is folded to almost no width but still needs a quad.
        if (!q) q = screenQuad(kInColor);
        ASSERT_NE(q, nullptr) << "frame " << i;
        width.push_back(q->corners[1].x - q->corners[0].x);
        // Folded about the vertical centre line, full height.
        EXPECT_NEAR((q->corners[0].x + q->corners[1].x) / 2, 160, 1e-3) << "frame " << i;
        EXPECT_NEAR(q->corners[2].y - q->corners[1].y, 480, 1e-3) << "frame " << i;
    }
    // The width falls from 320 to about 0 at frame 15, which already shows the new scene, and
    // grows back to 320 by frame 30.
    auto narrowest = std::min_element(width.begin(), width.end());
    EXPECT_EQ(narrowest - width.begin(), 15);
    EXPECT_NEAR(*narrowest, 0, 1e-3);
    EXPECT_TRUE(std::is_sorted(width.begin(), narrowest, std::greater<>()));
    EXPECT_TRUE(std::is_sorted(narrowest, width.end()));
    EXPECT_FLOAT_EQ(width.front(), 320);
    EXPECT_FLOAT_EQ(width.back(), 320);
    EXPECT_EQ(shown, std::string(15, 'o') + std::string(16, 'i'));
}

TEST_F(Transition, FlipCutsTheScreenAtItsFoldedEdges) {
    // The screen's next page lies beyond its right edge, as a paged scroll
    // view's does; a strip crosses that edge, a turned square crosses the left one.
    constexpr Color4B kPage{0, 200, 50, 255}, kStrip{0, 100, 100, 255}, kTurned{90, 90, 0, 255};
    auto scene = probedScene("in", log_, kInColor);
    auto page = LayerColor::create(kPage, {320, 480});
    // The page covers x 320 to 640 and so lies wholly outside the screen; no quad of it may be
    // left in the draw list.
    page->setPosition(320, 0);
    scene->addChild(page);
    auto strip = LayerColor::create(kStrip, {100, 20});
    // The strip covers x 280 to 380 and crosses the screen's right edge at 320, so only its left
    // part may be drawn.
    strip->setPosition(280, 100);
    scene->addChild(strip);
    auto turned = LayerColor::create(kTurned, {40, 40});
    turned->setPosition(-10, 300);
    turned->setRotation(30);
    scene->addChild(turned);
    Director::instance().replaceScene(scene, TransitionKind::Flip);
    frames(16); // the fold is at its narrowest: the new screen starts to unfold
    for (int i = 16; i < 30; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        frames(1);
        const DrawQuad* screen = screenQuad(kInColor);
        ASSERT_NE(screen, nullptr);
        float left = screen->corners[0].x, right = screen->corners[1].x;
        EXPECT_EQ(screenQuad(kPage), nullptr) << "the next page shows beside the screen";
        const DrawQuad* cut = screenQuad(kStrip);
        ASSERT_NE(cut, nullptr);
        // Corners 1 and 2 are the strip's right side. Both must lie on the folded edge, while
        // corner 0 stays left of it, so the strip is trimmed and not dropped.
        EXPECT_FLOAT_EQ(cut->corners[1].x, right);
        EXPECT_FLOAT_EQ(cut->corners[2].x, right);
        EXPECT_LT(cut->corners[0].x, right);
        // What lies outside the folded screen is black, drawn last.
        const auto& quads = Director::instance().drawList().quads();
        ASSERT_GE(quads.size(), 2u);
        // The last two quads are the masks, left before right. They reach from 0 to the folded
        // left edge and from the folded right edge to 320, so together with the screen between
        // them they fill the full width.
        const DrawQuad& leftMask = quads[quads.size() - 2];
        const DrawQuad& rightMask = quads.back();
        EXPECT_EQ(leftMask.color, (Color4B{0, 0, 0, 255}));
        EXPECT_FLOAT_EQ(leftMask.corners[1].x, left);
        EXPECT_FLOAT_EQ(leftMask.corners[0].x, 0);
        EXPECT_EQ(rightMask.color, (Color4B{0, 0, 0, 255}));
        EXPECT_FLOAT_EQ(rightMask.corners[0].x, right);
        EXPECT_FLOAT_EQ(rightMask.corners[1].x, 320);
    }
}

} // namespace
