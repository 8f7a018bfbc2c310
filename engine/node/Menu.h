#pragma once

#include <functional>

#include "engine/node/Layer.h"
#include "engine/touch/Touch.h"

namespace engine {

class MenuItem;

/// Holds menu items and turns touches into item activations: a touch that
/// begins on an enabled, visible item is claimed (and swallowed); the item
/// shows its pressed look while the finger stays on it, and activates when
/// the finger is lifted inside it. Lifting outside activates nothing.
/// A menu is a full-screen layer at the origin.
class Menu : public Layer {
public:
    static RefPtr<Menu> create();
    /// A menu holding `item` (the usual case: one button a menu).
    static RefPtr<Menu> createWithItem(MenuItem* item);
    const char* typeName() const override { return "Menu"; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The item currently pressed, or nullptr.
    MenuItem* selectedItem() const { return selected_; }

    void onEnter() override;

protected:
    Menu();

private:
    MenuItem* itemAt(Vec2 world) const;
    bool enabled_ = true;
    MenuItem* selected_ = nullptr;
    RefPtr<TouchListenerOneByOne> listener_;
};

/// Something a menu can activate. The callback receives the item itself.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;
    static RefPtr<MenuItem> create(Callback callback = {});
    const char* typeName() const override { return "MenuItem"; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    /// Runs the callback (if enabled).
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
