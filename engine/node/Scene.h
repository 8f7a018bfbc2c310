#pragma once

#include "engine/node/Node.h"

namespace engine {

/// The root of a screen: fills the design area, position at its bottom-left.
class Scene : public Node {
public:
    static RefPtr<Scene> create();
    const char* typeName() const override { return "Scene"; }
    /// The name traces use for the screen: the type of the scene's first
    /// child (the screen layer it holds), or "Scene" when it is empty.
    const char* screenName() const;

protected:
    Scene();
};

} // namespace engine
