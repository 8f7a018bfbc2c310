#include "engine/sim/SceneTreeDump.h"

#include "engine/node/Label.h"
#include "engine/node/Node.h"
#include "engine/node/Sprite.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine::headless {
namespace {

using Json = nlohmann::ordered_json;

// Rounded so that float noise (0.30000001) does not make traces differ
// between builds; -0 prints as 0.
double tidy(float v) {
    double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;
}

Json pair(float a, float b) {
    return Json::array({tidy(a), tidy(b)});
}

Json textureJson(const Texture* texture) {
    return texture ? Json(texture->path()) : Json(nullptr);
}

Json dump(const Node& node) {
    Json j;
    j["type"] = node.typeName();
    j["tag"] = node.tag();
    j["z"] = node.localZOrder();
    j["visible"] = node.isVisible();
    j["pos"] = pair(node.position().x, node.position().y);
    Vec2 world = node.convertToWorldSpace(node.anchorPointInPoints());
    j["world"] = pair(world.x, world.y);
    j["size"] = pair(node.contentSize().width, node.contentSize().height);
    j["scale"] = pair(node.scaleX(), node.scaleY());
    j["rotation"] = tidy(node.rotation());
    j["opacity"] = node.opacity();
    if (auto* sprite = dynamic_cast<const Sprite*>(&node))
        j["texture"] = textureJson(sprite->texture());
    else if (auto* batch = dynamic_cast<const SpriteBatchNode*>(&node))
        j["texture"] = textureJson(batch->texture());
    if (auto* label = dynamic_cast<const Label*>(&node)) j["text"] = label->string();
    Json children = Json::array();
    for (const Node* child : node.sortedChildren())
        children.push_back(dump(*child));
    j["children"] = std::move(children);
    return j;
}

} // namespace

std::string sceneTreeJson(const Node& root) {
    return dump(root).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace engine::headless
