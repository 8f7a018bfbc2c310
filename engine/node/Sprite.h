#pragma once

#include "engine/node/Node.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

#include <string>

namespace engine {

class SpriteBatchNode;

/// A picture, or a region of one. Its content size is the region's size in
/// design units (pixels divided by the content scale). Anchor (0.5, 0.5).
class Sprite : public Node {
public:
    /// Loads `file` through the shared texture cache. A missing file gives an
    /// empty sprite (no texture, zero size) and a log line, never nullptr.
    static RefPtr<Sprite> create(const std::string& file);
    /// The whole texture (`texture` may be null: an empty sprite).
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    /// `rect` of the texture in design units, origin at the picture's top-left.
    static RefPtr<Sprite> createWithTexture(Texture* texture, Rect rect);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    const char* typeName() const override { return "Sprite"; }

    /// Shows another texture. A sprite that already shows a region keeps it
    /// (and so its size); an empty sprite takes the whole new texture.
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_.get(); }
    void setTextureRect(Rect rect);
    Rect textureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);

    /// Inside a batch node the batch's texture is drawn (the batch owns the
    /// picture), through the sprite's own region.
    void draw(DrawList& list, const Affine& world, float opacity) override;

protected:
    Sprite(Texture* texture, Rect rect, bool hasRect);
    /// Finds out once whether the new parent is a batch node.
    void parentChanged() override;
    bool moveQuads(DrawQuad* quads, size_t count, const Affine& world) const override;

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    // The parent when it is a batch node, else nullptr; the parent owns the
    // sprite, so it outlives the pointer (parentChanged clears it).
    const SpriteBatchNode* batch_ = nullptr;
    // The region's texture coordinates, and the picture size and content
    // scale they were worked out for.
    struct Mapping {
        const Texture* texture = nullptr;
        int width = 0, height = 0;
        float scale = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    Mapping mapping_;
};

/// A group of sprites drawn with one texture (the batch's): children show
/// the batch's texture through their own regions. The capacity is a hint
/// for the number of children.
class SpriteBatchNode : public Node {
public:
    static RefPtr<SpriteBatchNode> create(const std::string& file, int capacity = 29);
    static RefPtr<SpriteBatchNode> createWithTexture(Texture* texture, int capacity = 29);
    const char* typeName() const override { return "SpriteBatchNode"; }
    /// The picture every child shows (through its own region).
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_.get(); }
    int capacity() const { return capacity_; }

protected:
    SpriteBatchNode(Texture* texture, int capacity);

private:
    RefPtr<Texture> texture_;
    int capacity_;
};

} // namespace engine
