/*
 * Makes a screen's root node sized from the frame loop's context, so creating a scene also makes
 * the loop if there is none yet.
 */
#include "engine/node/Scene.h"

#include "engine/node/NodeContext.h"

namespace engine {

RefPtr<Scene> Scene::create() {
    return RefPtr<Scene>::adopt(new Scene());
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(NodeContext::current().designSize());
}

const char* Scene::screenName() const {
    return children().empty() ? typeName() : children().front()->typeName();
}

} // namespace engine
