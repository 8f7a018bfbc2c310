#pragma once

#include "engine/node/Layer.h"
#include "engine/touch/Touch.h"

#include <functional>

namespace engine {

class MenuItem;

/// Holds menu items and turns touches into item activations: a touch that
/// begins on an enabled, visible item is claimed (and swallowed); the item
/// shows its pressed look while the finger stays on it, and activates when
/// the finger is lifted inside it. Lifting outside activates nothing; a
/// cancelled touch only unselects. One finger at a time.
/// A menu is a full-screen layer at the origin; its items are its children.
class Menu : public Layer {
public:
    static RefPtr<Menu> create();
    /// A menu holding `item` (the usual case: one button a menu).
    static RefPtr<Menu> createWithItem(MenuItem* item);
    const char* typeName() const override { return "Menu"; }
    /// A disabled menu claims no new touch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The item currently pressed, or nullptr.
    MenuItem* selectedItem() const { return selected_.get(); }
    /// The enabled, visible item whose rect (edges included) holds the
    /// world point `world`, top-most first; nullptr if none.
    MenuItem* itemAt(Vec2 world) const;

    /// Registers the touch listener (again after a cleanup).
    void onEnter() override;
    /// Drops a press in progress: a menu off stage hears no more of it.
    void onExit() override;

protected:
    Menu();
    ~Menu() override;

private:
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled(const Touch& touch);
    void select(MenuItem* item);

    bool enabled_ = true;
    RefPtr<MenuItem> selected_;
    int touchId_ = -1; // the finger being followed, -1 when none
    RefPtr<TouchListenerOneByOne> listener_;
};

/// Something a menu can activate. The callback receives the item itself.
/// Anchor (0.5, 0.5), like a sprite, so a button is placed by its centre.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;
    static RefPtr<MenuItem> create(Callback callback = {});
    const char* typeName() const override { return "MenuItem"; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// A disabled item shows its disabled look and ignores touches.
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Shows the pressed look (the finger is on the item).
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    /// Runs the callback with this item as sender (if enabled). The item is
    /// kept alive for the call, so the callback may remove it or its menu.
    virtual void activate();
    /// The item's area in its own space (0, 0, content size).
    Rect rect() const { return {0, 0, contentSize().width, contentSize().height}; }

protected:
    explicit MenuItem(Callback callback);

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// A menu item drawn by up to three nodes: the normal look, the pressed look
/// and the disabled look (each falls back to the normal one). Its content
/// size is the normal look's.
class MenuItemSprite : public MenuItem {
public:
    static RefPtr<MenuItemSprite> create(Node* normal, Node* pressed, Node* disabled,
                                         Callback callback = {});
    const char* typeName() const override { return "MenuItemSprite"; }

    Node* normalImage() const { return normal_; }
    Node* selectedImage() const { return pressed_; }
    Node* disabledImage() const { return disabled_; }
    /// Replaces a look (nullptr removes it); looks become children placed by
    /// their bottom-left corner at the item's origin. The normal look sets
    /// the item's content size.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

protected:
    MenuItemSprite(Node* normal, Node* pressed, Node* disabled, Callback callback);
    /// For subclasses that build their looks after construction.
    explicit MenuItemSprite(Callback callback);

private:
    void updateLooks();
    Node* normal_ = nullptr;
    Node* pressed_ = nullptr;
    Node* disabled_ = nullptr;
};

} // namespace engine
