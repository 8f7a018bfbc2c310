/*
 * Keeps a text with its style and turns them into a texture through one rasteriser shared by all
 * labels. A setter that really changes something marks the label dirty; the picture itself is made
 * later, in updateTexture(), which both visit() and draw() call. draw() and moveQuads() take the
 * quad's place from the same pictureRect(), so a moved quad lands where a drawn one would.
 */
#include "engine/node/Label.h"

#include "engine/node/NodeContext.h"
#include "engine/render/DrawList.h"

#include <cmath>

namespace engine {
namespace {
TextRasterizer* gRasterizer = nullptr;
}

void Label::setRasterizer(TextRasterizer* rasterizer) {
    gRasterizer = rasterizer;
}
TextRasterizer* Label::rasterizer() {
    return gRasterizer;
}

RefPtr<Label> Label::createWithTTF(std::string_view text, std::string fontFile, float size,
                                   Size box, TextHAlign h, TextVAlign v) {
    return RefPtr<Label>::adopt(new Label(text, {std::move(fontFile), size, box, h, v, false}));
}

RefPtr<Label> Label::createWithSystemFont(std::string_view text, std::string fontName, float size,
                                          Size box, TextHAlign h, TextVAlign v) {
    return RefPtr<Label>::adopt(new Label(text, {std::move(fontName), size, box, h, v, true}));
}

Label::Label(std::string_view text, LabelStyle style) : text_(text), style_(std::move(style)) {
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(style_.box);
}

// With a box the content size is set at once. Without one the old size stays until updateTexture()
// has measured the new picture.
void Label::changed() {
    dirty_ = true;
    markDrawDirty();
    if (style_.box.width > 0 || style_.box.height > 0) setContentSize(style_.box);
}

void Label::setString(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    changed();
}

void Label::setDimensions(Size box) {
    if (box == style_.box) return;
    style_.box = box;
    changed();
}

void Label::setFontSize(float size) {
    if (size == style_.fontSize) return;
    style_.fontSize = size;
    changed();
}

void Label::setFont(std::string font) {
    if (font == style_.font) return;
    style_.font = std::move(font);
    changed();
}

void Label::setHorizontalAlignment(TextHAlign h) {
    if (h == style_.hAlign) return;
    style_.hAlign = h;
    changed();
}

void Label::setVerticalAlignment(TextVAlign v) {
    if (v == style_.vAlign) return;
    style_.vAlign = v;
    changed();
}

void Label::updateTexture() {
    // With no rasteriser installed the label stays dirty, so its text is still made once one is
    // set.
    if (!dirty_ || !gRasterizer) return;
    dirty_ = false;
    float scale = NodeContext::current().contentScaleFactor();
    int w = 0, h = 0;
    if (!gRasterizer->rasterize(text_, style_, scale, w, h, scratch_)) {
        // A failure becomes an empty picture, which draw() skips. The dirty flag is already
        // cleared, so there is no new try until something changes.
        w = h = 0;
        scratch_.clear();
    }
    ++rasterizeCount_;
    // An existing texture is refilled in place, so the pointer given out by texture() stays the
    // same.
    if (texture_) {
        texture_->replacePixels(w, h, std::move(scratch_));
    } else {
        texture_ = Texture::createFromPixels(w, h, std::move(scratch_));
    }
    // The buffer was moved from; this puts it back to a known empty state.
    scratch_ = {};
    if (style_.box.width <= 0 && style_.box.height <= 0 && texture_)
        setContentSize(texture_->contentSize());
}

void Label::visit(DrawList& list, const Affine& parentWorld, float parentOpacity) {
    // A hidden label is left dirty here, so changing its text costs no rasterising until it is
    // shown.
    if (isVisible()) updateTexture();
    Node::visit(list, parentWorld, parentOpacity);
}

void Label::draw(DrawList& list, const Affine& world, float opacity) {
    updateTexture();
    if (!texture_ || texture_->pixelWidth() == 0 || texture_->pixelHeight() == 0) return;
    Color3B c = color();
    auto a = DrawList::alphaOf(opacity);
    list.addRect(world, pictureRect(), texture_.get(), 0, 0, 1, 1, {c.r, c.g, c.b, a});
}

Rect Label::pictureRect() const {
    // The rasteriser has already aligned the text within the box; the
    // picture covers the content rectangle.
    Size s = texture_->contentSize();
    Size box = contentSize();
    // y counts up from the bottom edge, and the starting values mean left and top: a picture 20
    // high in a box 50 high gets y = 30, or 15 when centred and 0 at the bottom.
    float x = 0, y = box.height - s.height;
    if (style_.box.width > 0 || style_.box.height > 0) {
        if (style_.hAlign == TextHAlign::Center) x = (box.width - s.width) / 2;
        if (style_.hAlign == TextHAlign::Right) x = box.width - s.width;
        if (style_.vAlign == TextVAlign::Center) y = (box.height - s.height) / 2;
        if (style_.vAlign == TextVAlign::Bottom) y = 0;
    } else {
        y = 0;
    }
    return {x, y, s.width, s.height};
}

bool Label::moveQuads(DrawQuad* quads, size_t count, const Affine& world) const {
    // The one quad draw() adds, of the picture as it is (a text still to
    // rasterise draws again).
    if (count != 1 || dirty_ || !texture_) return false;
    Rect local = pictureRect();
    if (!DrawList::showsArea(world, local)) return false;
    DrawList::placeCorners(quads[0], world, local);
    return true;
}

} // namespace engine
