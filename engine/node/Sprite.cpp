#include "engine/node/Sprite.h"

#include "engine/director/Director.h"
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
    bool hadRegion = rect_.size.width > 0 || rect_.size.height > 0;
    texture_ = RefPtr<Texture>(texture);
    if (!hadRegion && texture) {
        Size s = texture->contentSize();
        setTextureRect({0, 0, s.width, s.height});
    }
}

void Sprite::setTextureRect(Rect rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = RefPtr<Texture>(frame->texture());
    setTextureRect(frame->rect());
}

void Sprite::draw(DrawList& list, const Affine& world, float opacity) {
    // Inside a batch the batch's texture is drawn, as the batch owns the picture.
    const Texture* tex = texture_.get();
    if (auto* batch = dynamic_cast<SpriteBatchNode*>(parent())) tex = batch->texture();
    if (!tex || tex->pixelWidth() == 0 || tex->pixelHeight() == 0) return;
    float scale = Director::instance().contentScaleFactor();
    float tw = static_cast<float>(tex->pixelWidth()), th = static_cast<float>(tex->pixelHeight());
    float u0 = rect_.minX() * scale / tw, u1 = rect_.maxX() * scale / tw;
    float v0 = rect_.minY() * scale / th, v1 = rect_.maxY() * scale / th;
    Color3B c = color();
    auto a = static_cast<uint8_t>(std::lround(opacity * 255.0f));
    Size s = contentSize();
    list.addRect(world, {0, 0, s.width, s.height}, tex, u0, v0, u1, v1, {c.r, c.g, c.b, a});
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
