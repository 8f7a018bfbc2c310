#pragma once

#include "engine/node/Node.h"

namespace engine {

/// A full-screen container: design size, positioned by its bottom-left corner.
class Layer : public Node {
public:
    static RefPtr<Layer> create();
    const char* typeName() const override { return "Layer"; }

protected:
    Layer();
};

/// A layer filled with one RGBA colour.
class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(Color4B color);
    static RefPtr<LayerColor> create(Color4B color, Size size);
    const char* typeName() const override { return "LayerColor"; }
    void draw(DrawList& list, const Affine& world, float opacity) override;

protected:
    LayerColor(Color4B color, Size size);
};

} // namespace engine
