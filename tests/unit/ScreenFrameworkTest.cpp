/*
 * Checks that screens place nodes by frames measured from the top left, that a button's sound
 * comes before its handler, and that popups bounce in, hold back touches below them and report
 * their closing. The fixture puts one screen on the running scene; the tests drive it with queued
 * touches and counted frames. That screen is also the popups' delegate: a click makes it close the
 * popup, and when the closing has played it records the index and removes the popup. Sounds,
 * asserts and banner calls are read back from the trace.
 */
#include "GameFixture.h"
#include "View/UI/AbstractViewLayer.h"
#include "View/UI/BoundView/BoundView.h"
#include "View/UI/ButtonEx.h"
#include "engine/node/Menu.h"
#include "engine/touch/TouchDispatcher.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class TestScreen : public AbstractViewLayer, public BoundViewDelegate {
public:
    static RefPtr<TestScreen> create() {
        auto s = RefPtr<TestScreen>::adopt(new TestScreen());
        return s->init() ? s : nullptr;
    }
    void didCloseBoundView(BoundView* view, int index) override {
        closed.push_back(index);
        // Drops the tree's reference to the popup, which may be the last one, so view must not be
        // used after this.
        view->removeFromParent();
    }
    void didClickBoundView(BoundView* view, Ref*) override { view->close(); }
    std::vector<int> closed;
};

class TestPopup : public BoundView {
public:
    static RefPtr<TestPopup> create() {
        auto p = RefPtr<TestPopup>::adopt(new TestPopup());
        return p->init() ? p : nullptr;
    }
};

class ScreenFramework : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto scene = Scene::create();
        screen_ = TestScreen::create();
        scene->addChild(screen_);
        Director::instance().runWithScene(scene);
    }
    // A press and a release of touch 0 at p, each followed by a frame in which the queue is
    // handled. p counts up from the bottom, so a point 17 below the top is written 480 - 17.
    void tap(Vec2 p) {
        auto& touch = Director::instance().touchDispatcher();
        touch.queueBegan(0, p);
        frames(1);
        touch.queueEnded(0, p);
        frames(1);
    }
    /// A button in a menu of its own on the screen, filling `frame`.
    ButtonEx* addButton(Rect frame, ButtonEx::Callback cb, ButtonSeType se = ButtonSeClick) {
        auto button = ButtonEx::create("", frame, nullptr, std::move(cb), se);
        auto menu = Menu::createWithItem(button);
        screen_->addChild(menu);
        screen_->setPositionFrame(button, frame);
        // The caller gets a bare pointer: the menu holds the button and the screen holds the menu,
        // so it is good only while they stay on the tree.
        return button.get();
    }
    RefPtr<TestScreen> screen_;
};

} // namespace

// The position is where the node's anchor falls in the frame, on a screen 480 high. For the centre
// anchor x = 10 + 0.5 * 200 = 110 and y = 480 - 20 - 0.5 * 100 = 410; for the bottom left one y =
// 480 - 20 - 100 = 360. The scale is 200 / 100 = 100 / 50 = 2.
TEST_F(ScreenFramework, FramesPlaceFromTheTopLeftAndReadBack) {
    struct Case {
        Vec2 anchor;
        Vec2 position;
    } cases[] = {{{0.5f, 0.5f}, {110, 410}}, {{0, 0}, {10, 360}}, {{0, 1}, {10, 460}}};
    Rect frame{10, 20, 200, 100};
    for (const auto& c : cases) {
        auto node = Node::create();
        node->setContentSize({100, 50});
        node->setAnchorPoint(c.anchor);
        node->setIgnoreAnchorPointForPosition(true);
        screen_->setPositionFrame(node, frame);
        EXPECT_FALSE(node->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(node->scaleX(), 2);
        EXPECT_EQ(node->scaleY(), 2);
        EXPECT_EQ(node->position(), c.position);
        EXPECT_EQ(screen_->getPositionFrame(node), frame);
    }
}

TEST_F(ScreenFramework, FrameWithParentUsesTheParentsHeight) {
    auto parent = Node::create();
    parent->setContentSize({960, 524});
    auto node = Node::create();
    node->setContentSize({320, 524});
    parent->addChild(node);
    // Counted in the parent's 524 units, y = 524 - 0 - 524 = 0; against the screen's 480 it would
    // be -44.
    screen_->setPositionFrameWithParent(node, {320, 0, 320, 524});
    EXPECT_EQ(node->position(), Vec2(320, 0));
    EXPECT_EQ(screen_->getPositionFrame(node, {0, 44, 320, 480}), Vec2(0, 0));
}

TEST_F(ScreenFramework, FramingAButtonSizesItsMenu) {
    auto* button = addButton({24, 68, 272, 110}, nullptr);
    auto* menu = button->parent();
    menu->setContentSize({1, 1});
    screen_->set1Frame(button, {24, 68, 272, 110});
    EXPECT_EQ(menu->contentSize(), Size(320, 480));
}

TEST_F(ScreenFramework, ButtonClicksBeforeItsHandler) {
    ASSERT_TRUE(haveResources()) << "resource pack not built: the build makes it";
    FileUtils::instance().addSearchPath("sound");
    std::vector<std::string> order;
    auto* button = addButton({0, 0, 44, 35}, [&](Ref* sender) {
        order.push_back(trace.matching({"click.mp3"}).empty() ? "handler before sound" : "handler");
        EXPECT_NE(dynamic_cast<ButtonEx*>(sender), nullptr);
    });
    EXPECT_EQ(button->contentSize(), Size(44, 35));
    tap({22, 480 - 17});
    EXPECT_EQ(order, std::vector<std::string>{"handler"});

    // Without a handler it still clicks; switched off it only runs the handler.
    auto* silent = addButton({100, 100, 44, 35}, nullptr);
    (void)silent;
    tap({122, 480 - 117});
    EXPECT_EQ(trace.matching({"click.mp3"}).size(), 2u);
    app->saveSeEnable();
    tap({22, 480 - 17});
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(trace.matching({"click.mp3"}).size(), 2u);
}

TEST_F(ScreenFramework, PopupBouncesInHalfASecond) {
    auto popup = TestPopup::create();
    screen_->addChild(popup, 100);
    popup->show();
    EXPECT_FLOAT_EQ(popup->boundLayer->scale(), 0.001f);
    // The three steps take 12 + 9 + 9 = 30 frames, half a second at 60 a second: past full size, a
    // little under it, then at rest.
    frames(12);
    EXPECT_FLOAT_EQ(popup->boundLayer->scale(), 1.1f);
    frames(9);
    EXPECT_FLOAT_EQ(popup->boundLayer->scale(), 0.9f);
    frames(9);
    EXPECT_FLOAT_EQ(popup->boundLayer->scale(), 1.0f);
    EXPECT_EQ(popup->dimLayer->opacity(), 127);
}

TEST_F(ScreenFramework, PopupBlocksTouchesBelowButNotItsOwnButtons) {
    int below = 0, own = 0;
    addButton({0, 0, 100, 100}, [&](Ref*) { ++below; });
    auto popup = TestPopup::create();
    popup->setDelegate(screen_);
    screen_->addChild(popup, 100);
    popup->show();
    // Lets the bounce-in end, so that the popup's layer is at scale 1 and its button lies where
    // the tap goes.
    frames(30);
    auto button = ButtonEx::create(
        "", {0, 0, 50, 50}, nullptr,
        [&](Ref* s) {
            ++own;
            popup->onClick(s);
        },
        ButtonSeNone);
    // The tag comes back as the index when the popup has closed; without a press that index is -1.
    button->setTag(2);
    auto menu = Menu::createWithItem(button);
    popup->boundLayer->addChild(menu);
    popup->setPositionFrame(button, {200, 300, 50, 50});

    tap({50, 430});
    EXPECT_EQ(below, 0) << "the screen's button under the popup";
    tap({225, 480 - 325});
    EXPECT_EQ(own, 1);
    // The closing still runs for twelve frames after the tap: eleven report nothing, the twelfth
    // calls the delegate.
    frames(11);
    EXPECT_TRUE(screen_->closed.empty());
    frames(1);
    EXPECT_EQ(screen_->closed, std::vector<int>{2});
    EXPECT_EQ(popup->parent(), nullptr) << "the delegate removed it";

    tap({50, 430});
    EXPECT_EQ(below, 1) << "touches pass again once the popup is gone";
}

TEST_F(ScreenFramework, PopupClosedWithoutAPressReportsMinusOne) {
    auto popup = TestPopup::create();
    popup->setDelegate(screen_);
    screen_->addChild(popup, 100);
    popup->show();
    frames(5);
    popup->close(); // during the bounce-in
    frames(12);
    EXPECT_EQ(screen_->closed, std::vector<int>{-1});
}

TEST_F(ScreenFramework, PopupWithoutDelegateRemovesItself) {
    // Only this weak reference outlives the inner block, where the local strong one ends. The tree
    // then holds the popup, so null after twelve frames means it was removed and freed.
    WeakRef<TestPopup> weak;
    {
        auto popup = TestPopup::create();
        weak = WeakRef<TestPopup>(popup.get());
        screen_->addChild(popup, 100);
        popup->show();
        popup->close();
    }
    frames(12);
    EXPECT_EQ(weak.get(), nullptr);
}

TEST_F(ScreenFramework, PopupRefusesANullContainer) {
    class Hosted : public BoundView {
    public:
        Hosted() = default;
    };
    auto popup = RefPtr<Hosted>::adopt(new Hosted());
    EXPECT_FALSE(popup->initBoundView(nullptr));
    EXPECT_EQ(trace.matching({"Assert failed: container is null"}).size(), 1u);
    EXPECT_TRUE(popup->initBoundView(screen_));
}

TEST_F(ScreenFramework, EnteredScreensSwitchTheBanner) {
    // The fixture's own screen may have shown the banner already, so only the growth from here
    // counts. The quote in the pattern ends the name, which keeps longer names from matching.
    size_t before = trace.matching({"showDomobBanner\""}).size();
    auto scene = Scene::create();
    auto shown = TestScreen::create();
    scene->addChild(shown);
    Director::instance().replaceScene(scene, TransitionKind::Flip);
    frames(30);
    EXPECT_EQ(trace.matching({"showDomobBanner\""}).size(), before) << "not before it has entered";
    frames(1);
    EXPECT_EQ(trace.matching({"showDomobBanner\""}).size(), before + 1);

    auto hiding = Scene::create();
    auto result = TestScreen::create();
    result->hidesBanner = true;
    hiding->addChild(result);
    Director::instance().replaceScene(hiding, TransitionKind::Fade);
    frames(31);
    EXPECT_EQ(trace.matching({"hideDomobBanner\""}).size(), 1u);
}
