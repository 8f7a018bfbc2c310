/*
 * Searches a node tree for things a person could tap, going through children in reverse drawing
 * order so that the match on top wins. find() looks for picture buttons by texture path and counts
 * the matches it had to pass over, so that a failure can be explained. findLabel() walks the same
 * way for text and also asks web views. usable() instead walks forwards and gathers every item
 * that can be tapped.
 */
#include "engine/sim/ButtonLocator.h"

#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "engine/web/WebView.h"

namespace engine::headless {
namespace {

struct Search {
    std::string_view name;
    MenuItemSprite* found = nullptr;
    int unusable = 0; // matches that are hidden, disabled or off stage
};

// The name may stand anywhere in the path, so "play" matches both "ui/play.png" and
// "ui/display.png". An item whose normal image is not a sprite, or has no texture, never matches.
bool showsPicture(const MenuItemSprite& item, std::string_view name) {
    auto* sprite = dynamic_cast<const Sprite*>(item.normalImage());
    return sprite && sprite->texture() && sprite->texture()->path().find(name) != std::string::npos;
}

// An item whose parent is not a Menu is judged on its own state alone; otherwise a disabled menu
// rules out its items.
bool usable(const MenuItem& item) {
    if (!item.isEnabled() || !item.isRunning() || !item.isVisibleInTree()) return false;
    auto* menu = dynamic_cast<const Menu*>(item.parent());
    return !menu || menu->isEnabled();
}

// Counts the matches in a subtree that touches cannot reach.
void countUnusable(const Node& node, Search& s) {
    if (auto* item = dynamic_cast<const MenuItemSprite*>(&node);
        item && showsPicture(*item, s.name))
        ++s.unusable;
    for (const Node* child : node.children())
        countUnusable(*child, s);
}

// Reverse drawing order: children drawn above the node (z >= 0) from the
// last, the node itself, then the children drawn below it.
void visit(Node& node, Search& s) {
    if (s.found) return;
    // Nothing below a hidden or stopped node can be tapped, so the subtree is only counted for the
    // failure message.
    if (!node.isVisible() || !node.isRunning()) {
        countUnusable(node, s);
        return;
    }
    const auto& kids = node.sortedChildren();
    size_t firstAbove = 0;
    // This relies on the children being sorted by z order. With z values -1, 0 and 2, firstAbove
    // is 1: the children at 2 and 0 are visited, then the node itself, then the child at -1.
    while (firstAbove < kids.size() && kids[firstAbove]->localZOrder() < 0)
        ++firstAbove;
    for (size_t i = kids.size(); i > firstAbove && !s.found; --i)
        visit(*kids[i - 1], s);
    if (s.found) return;
    if (auto* item = dynamic_cast<MenuItemSprite*>(&node); item && showsPicture(*item, s.name)) {
        if (usable(*item)) {
            s.found = item;
            return;
        }
        // A disabled match does not end the search, as a usable button with the same picture may
        // lie further down.
        ++s.unusable;
    }
    for (size_t i = firstAbove; i > 0 && !s.found; --i)
        visit(*kids[i - 1], s);
}

void collectUsable(Node& node, std::vector<MenuItem*>& out) {
    if (!node.isVisible() || !node.isRunning()) return;
    if (auto* item = dynamic_cast<MenuItem*>(&node); item && usable(*item)) out.push_back(item);
    for (Node* child : node.sortedChildren())
        collectUsable(*child, out);
}

} // namespace

std::vector<MenuItem*> ButtonLocator::usable(Node& root) {
    std::vector<MenuItem*> out;
    collectUsable(root, out);
    return out;
}

MenuItemSprite* ButtonLocator::find(Node& root, std::string_view name, std::string& why) {
    Search s{name};
    visit(root, s);
    if (s.found) return s.found;
    // why is written only on failure; after a success it keeps what the caller had in it.
    why = "no visible, enabled button shows a picture named like \"" + std::string(name) + "\"";
    if (s.unusable > 0) why += " (" + std::to_string(s.unusable) + " hidden or disabled)";
    return nullptr;
}

namespace {

// Reverse drawing order, as visit() above; hidden or off-stage subtrees are
// skipped. A web view answers for its page: a link by all its words.
Node* topLabel(Node& node, std::string_view text) {
    if (!node.isVisible() || !node.isRunning()) return nullptr;
    const auto& kids = node.sortedChildren();
    size_t firstAbove = 0;
    while (firstAbove < kids.size() && kids[firstAbove]->localZOrder() < 0)
        ++firstAbove;
    for (size_t i = kids.size(); i > firstAbove; --i)
        if (Node* found = topLabel(*kids[i - 1], text)) return found;
    if (auto* label = dynamic_cast<Label*>(&node); label && label->string() == text) return label;
    // The web view is asked after the children drawn above it and before those below, so a label
    // covering the page wins over a link with the same words.
    if (auto* web = dynamic_cast<WebView*>(&node))
        if (Node* shown = web->nodeShowing(text)) return shown;
    for (size_t i = firstAbove; i > 0; --i)
        if (Node* found = topLabel(*kids[i - 1], text)) return found;
    return nullptr;
}

} // namespace

Node* ButtonLocator::findLabel(Node& root, std::string_view text) {
    return topLabel(root, text);
}

} // namespace engine::headless
