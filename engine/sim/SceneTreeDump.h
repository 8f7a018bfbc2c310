#pragma once

#include <string>

namespace engine {
class Node;
}

namespace engine::headless {

/// The scene graph under `root` as one JSON object. Each node carries type,
/// tag, z, visible, pos, world (its anchor point in design coordinates),
/// size, scale [x, y], rotation, opacity, texture (sprites and sprite
/// batches: the path as loaded, null without a texture), text (labels) and
/// children in drawing order. Numbers are rounded to 1/1000.
std::string sceneTreeJson(const Node& root);

} // namespace engine::headless
