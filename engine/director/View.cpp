/*
 * Fits the design area into the frame: one uniform scale feeds both the centred viewport and the
 * pixel-to-design mapping.
 */
#include "engine/director/View.h"

#include <algorithm>

namespace engine {

RefPtr<View> View::create(std::string name, Size frameSize) {
    return RefPtr<View>::adopt(new View(std::move(name), frameSize));
}

View::View(std::string name, Size frameSize) : name_(std::move(name)), frameSize_(frameSize) {}

float View::viewScale() const {
    if (design_.width <= 0 || design_.height <= 0) return 1;
    return std::min(frameSize_.width / design_.width, frameSize_.height / design_.height);
}

Rect View::viewport() const {
    float s = viewScale();
    float w = design_.width * s, h = design_.height * s;
    // A 640 x 1136 frame with a 320 x 480 design scales by min(2, 2.37) = 2, so the 640 x 960 area
    // starts at y = 88.
    return {(frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h};
}

Vec2 View::frameToDesign(Vec2 pixel) const {
    Rect vp = viewport();
    float s = viewScale();
    return {(pixel.x - vp.minX()) / s, design_.height - (pixel.y - vp.minY()) / s};
}

} // namespace engine
