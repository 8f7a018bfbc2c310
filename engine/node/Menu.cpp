/*
 * Follows one finger over a menu's items and runs the callback of the item it is lifted on. The
 * listener's four callbacks share touchId_, which ties them to the claimed finger, and selected_,
 * which changes only through select(). Items know nothing of touches: they are told selected,
 * unselected or activate. MenuItemSprite turns that state into which of its child nodes is
 * visible.
 */
#include "engine/node/Menu.h"

#include "engine/platform/Log.h"

namespace engine {

// --- Menu --------------------------------------------------------------------

RefPtr<Menu> Menu::create() {
    return RefPtr<Menu>::adopt(new Menu());
}

RefPtr<Menu> Menu::createWithItem(MenuItem* item) {
    RefPtr<Menu> menu = create();
    if (item) menu->addChild(item);
    return menu;
}

Menu::Menu() {
    // The listener only ever calls back into the menu while it is registered
    // on it, and the menu unregisters it (cleanup or destructor) before it dies.
    listener_ = TouchListenerOneByOne::create();
    listener_->swallowTouches = true;
    listener_->onBegan = [this](const Touch& t) { return touchBegan(t); };
    listener_->onMoved = [this](const Touch& t) { touchMoved(t); };
    listener_->onEnded = [this](const Touch& t) { touchEnded(t); };
    listener_->onCancelled = [this](const Touch& t) { touchCancelled(t); };
}

Menu::~Menu() = default;

void Menu::onEnter() {
    Layer::onEnter();
    // The listener may still be registered from an earlier entry, and must not be added twice.
    if (!listener_->isRegistered()) addTouchListener(listener_);
}

void Menu::onExit() {
    select(nullptr);
    // Forgets the finger, so its later events are ignored and a new touch can be claimed after
    // re-entry.
    touchId_ = -1;
    Layer::onExit();
}

MenuItem* Menu::itemAt(Vec2 world) const {
    const auto& kids = sortedChildren();
    // Walks backwards because the last sorted child is drawn on top. Children that are not items,
    // and hidden or disabled items, do not block those beneath.
    for (size_t i = kids.size(); i > 0; --i) {
        auto* item = dynamic_cast<MenuItem*>(kids[i - 1]);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().contains(item->convertToNodeSpace(world))) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Moves within one item end here, so selected() is not repeated for each of them.
    if (selected_.get() == item) return;
    if (selected_) selected_->unselected();
    selected_ = RefPtr<MenuItem>(item);
    if (selected_) selected_->selected();
}

bool Menu::touchBegan(const Touch& touch) {
    // A second finger is refused while one is followed, which leaves that touch unclaimed by this
    // menu.
    if (!enabled_ || touchId_ != -1) return false;
    MenuItem* item = itemAt(touch.location);
    if (!item) return false;
    touchId_ = touch.id;
    select(item);
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    if (touch.id != touchId_) return;
    // The press follows the finger: sliding onto a neighbour selects it, and sliding off all items
    // selects none, though the touch is still followed.
    select(itemAt(touch.location));
}

void Menu::touchEnded(const Touch& touch) {
    if (touch.id != touchId_) return;
    touchId_ = -1;
    // The callback may remove this menu or replace the scene: keep both the
    // menu and the item alive until the call has returned.
    RefPtr<Menu> keep(this);
    // Looked up afresh at the lift point, so it can differ from the item first pressed.
    RefPtr<MenuItem> item(itemAt(touch.location));
    // The press is fully undone before the callback runs, so the callback sees an idle menu and
    // nothing of the menu is used afterwards.
    select(nullptr);
    if (item) item->activate();
}

void Menu::touchCancelled(const Touch& touch) {
    if (touch.id != touchId_) return;
    touchId_ = -1;
    select(nullptr);
}

// --- MenuItem ------------------------------------------------------------------

RefPtr<MenuItem> MenuItem::create(Callback callback) {
    return RefPtr<MenuItem>::adopt(new MenuItem(std::move(callback)));
}

MenuItem::MenuItem(Callback callback) : callback_(std::move(callback)) {
    setAnchorPoint({0.5f, 0.5f});
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);
    // A copy: the callback may replace or clear the item's own callback.
    Callback callback = callback_;
    callback(this);
}

// --- MenuItemSprite ------------------------------------------------------------

RefPtr<MenuItemSprite> MenuItemSprite::create(Node* normal, Node* pressed, Node* disabled,
                                              Callback callback) {
    return RefPtr<MenuItemSprite>::adopt(
        new MenuItemSprite(normal, pressed, disabled, std::move(callback)));
}

MenuItemSprite::MenuItemSprite(Callback callback) : MenuItem(std::move(callback)) {}

MenuItemSprite::MenuItemSprite(Node* normal, Node* pressed, Node* disabled, Callback callback)
    : MenuItem(std::move(callback)) {
    setNormalImage(normal);
    setSelectedImage(pressed);
    setDisabledImage(disabled);
}

namespace {

// Puts `image` in `slot` as a child of `item`, replacing what was there.
void replaceLook(Node* item, Node*& slot, Node* image) {
    if (slot == image) return;
    // One node can fill only one slot. With create(a, a, nullptr), `a` becomes the normal look,
    // the second use is ignored, and the pressed state falls back to `a`.
    if (image && image->parent()) {
        log("menu item: a look that already has a parent is ignored");
        return;
    }
    // The slots are plain pointers and rely on the child list to keep the looks alive, so slot and
    // child list must change together.
    if (slot) item->removeChild(slot, true);
    slot = image;
    if (!image) return;
    image->setAnchorPoint({0, 0});
    image->setIgnoreAnchorPointForPosition(false);
    image->setPosition(0, 0);
    item->addChild(image);
}

} // namespace

void MenuItemSprite::setNormalImage(Node* image) {
    replaceLook(this, normal_, image);
    // Copied at this moment: if the look is resized later, the item keeps this size until the look
    // is set again.
    setContentSize(normal_ ? normal_->contentSize() : Size{});
    updateLooks();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceLook(this, pressed_, image);
    updateLooks();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceLook(this, disabled_, image);
    updateLooks();
}

void MenuItemSprite::setEnabled(bool enabled) {
    // The base class stores the flag that updateLooks reads, so it must run first; the same holds
    // in selected() and unselected().
    MenuItem::setEnabled(enabled);
    updateLooks();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateLooks();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateLooks();
}

// Exactly one look shows; a missing pressed or disabled look falls back to
// the normal one.
void MenuItemSprite::updateLooks() {
    Node* shown = normal_;
    // Disabled wins over pressed, so a disabled item without a disabled look shows the normal one
    // even while selected.
    if (!isEnabled()) {
        if (disabled_) shown = disabled_;
    } else if (isSelected() && pressed_) {
        shown = pressed_;
    }
    // When no look fits, `shown` is null and the remaining looks are all hidden.
    for (Node* look : {normal_, pressed_, disabled_})
        if (look) look->setVisible(look == shown);
}

} // namespace engine
