#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Label;
class MenuItem;
class MenuItemSprite;
class Node;
} // namespace engine

namespace engine::headless {

/// Finds buttons the way a person does: by the picture they show, or else
/// by their text (a label, such as a web page's link row).
class ButtonLocator {
public:
    /// The top-most (first in reverse drawing order, as touches are served)
    /// visible, enabled, on-stage picture button under `root` whose normal
    /// picture is a sprite with a texture path containing `name`; nullptr
    /// when none is, with the reason in `why`.
    static MenuItemSprite* find(Node& root, std::string_view name, std::string& why);
    /// The top-most visible, on-stage label under `root` whose text is
    /// exactly `text`, or the node of a web view's page showing a link whose
    /// words are `text` (WebView::nodeShowing); nullptr when none is.
    static Node* findLabel(Node& root, std::string_view text);
    /// Every menu item under `root` that a tap could fire now (visible,
    /// enabled, on stage, in an enabled menu), in drawing order.
    static std::vector<MenuItem*> usable(Node& root);
};

} // namespace engine::headless
