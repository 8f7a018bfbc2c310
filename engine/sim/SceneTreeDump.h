#pragma once

#include <string>

namespace engine {
class DrawList;
class Node;
} // namespace engine

namespace engine::headless {

/// The scene graph under `root` as one JSON object. Each node carries type,
/// name (only when the node was given one), tag, z, visible, pos, world (its anchor point in design
/// coordinates), size, anchor (fractions of the size), scale [x, y], rotation, opacity, texture
/// (sprites and sprite batches: the path as loaded, null without a texture), text (labels) and
/// children in drawing order. Numbers are rounded to 1/1000. With `drawn` (the draw list of the
/// frame the tree shows) a node that put quads into it carries quads, their number; a node drawn
/// fully transparent has none.
std::string sceneTreeJson(const Node& root, const DrawList* drawn = nullptr);

} // namespace engine::headless
