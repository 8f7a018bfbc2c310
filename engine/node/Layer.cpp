/*
 * Sets up design-size container nodes and a variant that fills its content rectangle with one
 * untextured quad. The fill colour is split on construction into the node's colour and opacity,
 * and draw() joins the colour with the opacity it is passed. moveQuads() repeats the rectangle
 * used by draw(), so the two must change together.
 */
#include "engine/node/Layer.h"

#include "engine/node/NodeContext.h"
#include "engine/render/DrawList.h"

#include <cmath>

namespace engine {

RefPtr<Layer> Layer::create() {
    return RefPtr<Layer>::adopt(new Layer());
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(NodeContext::current().designSize());
}

RefPtr<LayerColor> LayerColor::create(Color4B color) {
    return create(color, NodeContext::current().designSize());
}

RefPtr<LayerColor> LayerColor::create(Color4B color, Size size) {
    return RefPtr<LayerColor>::adopt(new LayerColor(color, size));
}

LayerColor::LayerColor(Color4B color, Size size) {
    // Replaces the design size already set by the Layer constructor.
    setContentSize(size);
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setCascadesOpacity(false);
}

void LayerColor::draw(DrawList& list, const Affine& world, float opacity) {
    Size s = contentSize();
    Color3B c = color();
    auto a = DrawList::alphaOf(opacity);
    list.addRect(world, {0, 0, s.width, s.height}, nullptr, 0, 0, 1, 1, {c.r, c.g, c.b, a});
}

bool LayerColor::moveQuads(DrawQuad* quads, size_t count, const Affine& world) const {
    // The one quad draw() adds: the content rectangle.
    Size s = contentSize();
    Rect local{0, 0, s.width, s.height};
    // Both checks come before the write, so a false answer leaves `quads` untouched.
    if (count != 1 || !DrawList::showsArea(world, local)) return false;
    DrawList::placeCorners(quads[0], world, local);
    return true;
}

} // namespace engine
