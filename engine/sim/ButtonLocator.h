#pragma once

#include <string>
#include <string_view>

namespace engine {
class MenuItemSprite;
class Node;
} // namespace engine

namespace engine::headless {

/// Finds buttons the way a person does: by the picture they show.
class ButtonLocator {
public:
    /// The top-most (first in reverse drawing order, as touches are served)
    /// visible, enabled, on-stage picture button under `root` whose normal
    /// picture is a sprite with a texture path containing `name`; nullptr
    /// when none is, with the reason in `why`.
    static MenuItemSprite* find(Node& root, std::string_view name, std::string& why);
};

} // namespace engine::headless
