/*
 * Drives a menu with one three-look item through touches and checks when it fires, which look it
 * shows and whether the touch reaches a listener underneath. The fixture builds the scene, and its
 * callback counts firings, notes the sender and then runs an optional hook. Tests with several
 * cases call SetUp again for each one, so every case starts from a new menu and zeroed counters.
 */
#include "engine/node/Menu.h"

#include "EngineFixture.h"
#include "engine/touch/TouchDispatcher.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

/// One 40 x 20 item centred on (100, 100) in a menu, over a claiming
/// listener that shows whether a touch got past the menu.
class MenuTouch : public EngineFixture {
protected:
    // Runs more than once within a test, so the results are reset by hand. The hook in onFire is
    // left as it is, and the test that sets it clears it after each case.
    void SetUp() override {
        EngineFixture::SetUp();
        fired = 0;
        sender = nullptr;
        belowHeard = false;
        auto below = Node::create();
        auto l = TouchListenerOneByOne::create();
        // The assignment is also the return value, so one expression both records the touch and
        // claims it.
        l->onBegan = [this](const Touch&) { return belowHeard = true; };
        below->addTouchListener(l);
        // Order -1 puts the listener's node under the menu, which is added without an order of its
        // own.
        scene_->addChild(below, -1);

        for (int i = 0; i < 3; ++i) {
            looks[i] = Node::create();
            looks[i]->setContentSize({40, 20});
        }
        normal = looks[0];
        pressed = looks[1];
        disabled = looks[2];
        // The count and the sender are stored before the hook runs, because the hook may take the
        // menu or the item off the stage.
        auto made = MenuItemSprite::create(normal, pressed, disabled, [this](Ref* s) {
            ++fired;
            sender = s;
            if (onFire) onFire();
        });
        // A plain pointer, like menu below: once SetUp returns, the scene keeps the menu and the
        // menu keeps the item. Neither pointer may be used after a callback has removed what it
        // names.
        item = made.get();
        item->setPosition(100, 100);
        auto m = Menu::createWithItem(item);
        menu = m.get();
        scene_->addChild(menu);
    }

    // Returns the first visible look in the order normal, pressed, disabled, or null when none is
    // visible.
    Node* shownLook() const {
        for (Node* n : {normal, pressed, disabled})
            if (n->isVisible()) return n;
        return nullptr;
    }

    // Counted references, so the looks can still be asked about after the item has gone.
    RefPtr<Node> looks[3];
    Node *normal = nullptr, *pressed = nullptr, *disabled = nullptr;
    MenuItemSprite* item = nullptr;
    Menu* menu = nullptr;
    int fired = 0;
    Ref* sender = nullptr;
    bool belowHeard = false;
    std::function<void()> onFire;
};

TEST_F(MenuTouch, FiresOnReleaseInsideTheItemOnly) {
    // Unscaled, the item covers x 80 to 120 and y 90 to 110, so the corners (80, 90) and (120,
    // 110) count and x 120.5 is just off. At scale 2 it covers x 60 to 140 and y 80 to 120, so
    // (61, 81) hits only if the scale is taken into account.
    struct Case {
        const char* what;
        float scale;
        std::vector<Vec2> path; // down, moves..., up
        int fires;
    } cases[] = {
        {"tap in the middle", 1, {{100, 100}, {100, 100}}, 1},
        {"edges count", 1, {{80, 90}, {120, 110}}, 1},
        {"lifted just outside", 1, {{100, 100}, {120.5f, 100}}, 0},
        {"off and back on", 1, {{100, 100}, {200, 200}, {110, 100}, {110, 100}}, 1},
        {"began outside", 1, {{79.5f, 100}, {100, 100}}, 0},
        {"hit test in the item's scaled space", 2, {{61, 81}, {61, 81}}, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        item->setScale(c.scale);
        down(c.path.front());
        // Only the points between the first and the last are moves; a path of two points has none.
        for (size_t i = 1; i + 1 < c.path.size(); ++i)
            move(c.path[i]);
        up(c.path.back());
        EXPECT_EQ(fired, c.fires) << c.what;
        if (c.fires) {
            EXPECT_EQ(sender, item) << c.what;
        }
        // Claimed touches are swallowed; others reach the listener below.
        bool claimed = c.path.front() != Vec2(79.5f, 100);
        // The start at x 79.5 lies half a unit left of the item, so that case alone is left to the
        // listener below.
        EXPECT_EQ(belowHeard, !claimed) << c.what;
        EXPECT_FALSE(item->isSelected()) << c.what;
    }
}

// At x 150 the finger is past the right edge at 120, which unselects the item without ending the
// touch. Sliding back presses it again, and the release then fires once.
TEST_F(MenuTouch, PressedLookWhileTheFingerIsOnTheItem) {
    EXPECT_EQ(shownLook(), normal);
    down({100, 100});
    EXPECT_EQ(shownLook(), pressed);
    EXPECT_EQ(menu->selectedItem(), item);
    move({150, 100});
    EXPECT_EQ(shownLook(), normal);
    EXPECT_EQ(menu->selectedItem(), nullptr);
    move({101, 100});
    EXPECT_EQ(shownLook(), pressed);
    up({101, 100});
    EXPECT_EQ(shownLook(), normal);
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTouch, ACancelledTouchUnselectsWithoutFiring) {
    down({100, 100});
    // The cancel is only queued here; the frame that follows delivers it.
    touches().queueCancelled(0, {100, 100});
    frames(1);
    EXPECT_EQ(shownLook(), normal);
    EXPECT_EQ(fired, 0);
}

TEST_F(MenuTouch, DisabledOrHiddenItemsAndMenusIgnoreTouches) {
    enum class Off { Item, ItemHidden, Menu };
    for (Off off : {Off::Item, Off::ItemHidden, Off::Menu}) {
        // A new menu for each way of switching off, so that the previous one does not carry over.
        SetUp();
        switch (off) {
        case Off::Item:
            item->setEnabled(false);
            break;
        case Off::ItemHidden:
            item->setVisible(false);
            break;
        case Off::Menu:
            menu->setEnabled(false);
            break;
        }
        if (off == Off::Item) {
            EXPECT_EQ(shownLook(), disabled);
        }
        down({100, 100});
        up({100, 100});
        EXPECT_EQ(fired, 0) << static_cast<int>(off);
        EXPECT_TRUE(belowHeard) << static_cast<int>(off);
    }
}

TEST_F(MenuTouch, TheCallbackMayRemoveTheMenuOrReplaceTheScene) {
    // The scene is the menu's only owner, so removal frees it unless the
    // menu keeps itself alive through the call (run under asan).
    enum class Act { RemoveMenu, RemoveItem, ReplaceScene };
    for (Act act : {Act::RemoveMenu, Act::RemoveItem, Act::ReplaceScene}) {
        SetUp();
        onFire = [this, act] {
            switch (act) {
            case Act::RemoveMenu:
                menu->removeFromParent();
                break;
            case Act::RemoveItem:
                item->removeFromParent();
                break;
            case Act::ReplaceScene:
                Director::instance().replaceScene(Scene::create());
                break;
            }
        };
        down({100, 100});
        up({100, 100});
        // Gives the removal or the scene change time to finish before the second tap, which would
        // raise the count to 2 if the old item could still be reached.
        frames(2);
        EXPECT_EQ(fired, 1) << static_cast<int>(act);
        down({100, 100});
        up({100, 100});
        EXPECT_EQ(fired, 1) << static_cast<int>(act);
        onFire = nullptr;
    }
}

} // namespace
