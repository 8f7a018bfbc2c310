/*
 * Draws a picture region as one textured quad and keeps the quad's texture coordinates from draw
 * to draw. The factories all end in one constructor, which sizes the node through
 * setTextureRect(), so region and content size change together. The setters store state and mark
 * the drawing dirty; draw() works the coordinates out again when its cached key no longer fits.
 * Under a batch node the texture comes from the batch and the region from the sprite.
 */
#include "engine/node/Sprite.h"

#include "engine/render/DrawList.h"
#include "engine/render/TextureCache.h"

#include <cmath>

namespace engine {

RefPtr<Sprite> Sprite::create(const std::string& file) {
    return createWithTexture(TextureCache::instance().addImage(file));
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture) {
    return RefPtr<Sprite>::adopt(new Sprite(texture, {}, false));
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture, Rect rect) {
    return RefPtr<Sprite>::adopt(new Sprite(texture, rect, true));
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    // A null frame gives an empty sprite here, whereas setSpriteFrame() ignores one and keeps the
    // present picture.
    if (!frame) return createWithTexture(nullptr);
    return createWithTexture(frame->texture(), frame->rect());
}

Sprite::Sprite(Texture* texture, Rect rect, bool hasRect) : texture_(texture) {
    setAnchorPoint({0.5f, 0.5f});
    if (hasRect) {
        setTextureRect(rect);
    } else if (texture) {
        Size s = texture->contentSize();
        setTextureRect({0, 0, s.width, s.height});
    }
}

void Sprite::setTexture(Texture* texture) {
    // The test looks at the region, not the old texture: a sprite made with a rect but a null
    // texture keeps that rect.
    bool hadRegion = rect_.size.width > 0 || rect_.size.height > 0;
    texture_ = RefPtr<Texture>(texture);
    markDrawDirty();
    if (!hadRegion && texture) {
        Size s = texture->contentSize();
        setTextureRect({0, 0, s.width, s.height});
    }
}

void Sprite::setTextureRect(Rect rect) {
    rect_ = rect;
    // The mapping's key leaves out the region, so only this reset tells draw() that the rect
    // changed. Null never matches there, because draw() returns early without a texture.
    mapping_.texture = nullptr; // worked out again on the next draw
    markDrawDirty();
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = RefPtr<Texture>(frame->texture());
    setTextureRect(frame->rect()); // marks the drawing changed
}

void Sprite::parentChanged() {
    // A null parent casts to null, so a sprite taken out of its batch shows its own texture again.
    batch_ = dynamic_cast<const SpriteBatchNode*>(parent());
    markDrawDirty();
}

void SpriteBatchNode::setTexture(Texture* texture) {
    texture_ = RefPtr<Texture>(texture);
    // The children draw this picture: none may hand on its old quads.
    markDrawDirty();
    for (Node* child : children())
        child->markDrawDirty();
}

void Sprite::draw(DrawList& list, const Affine& world, float opacity) {
    // A batch without a texture draws nothing for its sprites, even for one that holds a texture
    // itself.
    const Texture* tex = batch_ ? batch_->texture() : texture_.get();
    if (!tex) return;
    const int width = tex->pixelWidth(), height = tex->pixelHeight();
    if (width == 0 || height == 0) return;
    auto a = DrawList::alphaOf(opacity);
    if (a == 0) return;
    Mapping& m = mapping_;
    // The texture's own copy of the content scale: the frame loop sets both.
    float scale = Texture::contentScaleFactor();
    // For example, a region at x 10 and 20 wide, at scale 2 in a picture 80 pixels wide, gives u0
    // = 20 / 80 = 0.25 and u1 = 60 / 80 = 0.75.
    if (m.texture != tex || m.width != width || m.height != height || m.scale != scale) {
        m.texture = tex;
        m.width = width;
        m.height = height;
        m.scale = scale;
        float tw = static_cast<float>(width), th = static_cast<float>(height);
        m.u0 = rect_.minX() * scale / tw;
        m.u1 = rect_.maxX() * scale / tw;
        m.v0 = rect_.minY() * scale / th;
        m.v1 = rect_.maxY() * scale / th;
    }
    Size s = contentSize();
    Color3B c = color();
    list.addRect(world, {0, 0, s.width, s.height}, tex, m.u0, m.v0, m.u1, m.v1, {c.r, c.g, c.b, a});
}

bool Sprite::moveQuads(DrawQuad* quads, size_t count, const Affine& world) const {
    // The one quad draw() adds: the content rectangle.
    Size s = contentSize();
    Rect local{0, 0, s.width, s.height};
    // A false answer leaves the quads untouched.
    if (count != 1 || !DrawList::showsArea(world, local)) return false;
    DrawList::placeCorners(quads[0], world, local);
    return true;
}

RefPtr<SpriteBatchNode> SpriteBatchNode::create(const std::string& file, int capacity) {
    return createWithTexture(TextureCache::instance().addImage(file), capacity);
}

RefPtr<SpriteBatchNode> SpriteBatchNode::createWithTexture(Texture* texture, int capacity) {
    return RefPtr<SpriteBatchNode>::adopt(new SpriteBatchNode(texture, capacity));
}

SpriteBatchNode::SpriteBatchNode(Texture* texture, int capacity)
    : texture_(texture), capacity_(capacity) {}

} // namespace engine
