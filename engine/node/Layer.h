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

/// A layer filled with one RGBA colour. The colour's alpha is the layer's
/// opacity and belongs to the fill alone: a transparent colour layer (or one
/// faded out) still shows its children as its parent would.
class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(Color4B color);
    static RefPtr<LayerColor> create(Color4B color, Size size);
    const char* typeName() const override { return "LayerColor"; }
    void draw(DrawList& list, const Affine& world, float opacity) override;

protected:
    LayerColor(Color4B color, Size size);
    bool moveQuads(DrawQuad* quads, size_t count, const Affine& world) const override;
};

} // namespace engine
