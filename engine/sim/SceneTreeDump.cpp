/*
 * Writes a node tree as one line of JSON, each node an object holding its children in sorted
 * order. If a draw list is given, its quads are first counted per node, and the recursive dump
 * then looks each node up in those counts.
 */
#include "engine/sim/SceneTreeDump.h"

#include "engine/node/Label.h"
#include "engine/node/Node.h"
#include "engine/node/Sprite.h"
#include "engine/render/DrawList.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace engine::headless {
namespace {

using Json = nlohmann::ordered_json;
using QuadCounts = std::unordered_map<const Node*, int>;

// Rounded so that float noise (0.30000001) does not make traces differ
// between builds; -0 prints as 0.
double tidy(float v) {
    // Keeps three decimals: 12.34567 becomes 12.346. A value that is not finite passes through and
    // is printed by the JSON library as null.
    double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    // Negative zero equals zero, so -0.0004, which rounds to -0, also leaves as 0.0.
    return r == 0 ? 0.0 : r;
}

Json pair(float a, float b) {
    return Json::array({tidy(a), tidy(b)});
}

Json textureJson(const Texture* texture) {
    return texture ? Json(texture->path()) : Json(nullptr);
}

Json dump(const Node& node, const QuadCounts& quads) {
    // The ordered JSON type keeps keys in insertion order, so moving these assignments changes the
    // output text.
    Json j;
    j["type"] = node.typeName();
    if (!node.name().empty()) j["name"] = node.name();
    j["tag"] = node.tag();
    j["z"] = node.localZOrder();
    j["visible"] = node.isVisible();
    j["pos"] = pair(node.position().x, node.position().y);
    // This is the anchor point after the transforms of the node and its ancestors, whereas "pos"
    // is relative to the parent.
    Vec2 world = node.convertToWorldSpace(node.anchorPointInPoints());
    j["world"] = pair(world.x, world.y);
    j["size"] = pair(node.contentSize().width, node.contentSize().height);
    j["anchor"] = pair(node.anchorPoint().x, node.anchorPoint().y);
    j["scale"] = pair(node.scaleX(), node.scaleY());
    j["rotation"] = tidy(node.rotation());
    j["opacity"] = node.opacity();
    if (auto* sprite = dynamic_cast<const Sprite*>(&node))
        j["texture"] = textureJson(sprite->texture());
    else if (auto* batch = dynamic_cast<const SpriteBatchNode*>(&node))
        j["texture"] = textureJson(batch->texture());
    if (auto* label = dynamic_cast<const Label*>(&node)) j["text"] = label->string();
    // Nodes that drew nothing get no "quads" key, nor does any node when no draw list was passed.
    if (auto it = quads.find(&node); it != quads.end()) j["quads"] = it->second;
    Json children = Json::array();
    for (const Node* child : node.sortedChildren())
        children.push_back(dump(*child, quads));
    j["children"] = std::move(children);
    return j;
}

} // namespace

std::string sceneTreeJson(const Node& root, const DrawList* drawn) {
    QuadCounts quads;
    if (drawn)
        for (const DrawQuad& q : drawn->quads())
            if (q.node) ++quads[q.node];
    // Invalid UTF-8 in a name, path or label becomes a replacement character; the default handler
    // would throw.
    return dump(root, quads).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace engine::headless
