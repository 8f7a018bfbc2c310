#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

#include <string>

namespace engine {

/// A named region of a texture, in design units.
class SpriteFrame : public Ref {
public:
    static RefPtr<SpriteFrame> create(Texture* texture, Rect rect);
    Texture* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }

private:
    SpriteFrame(Texture* texture, Rect rect) : texture_(texture), rect_(rect) {}
    RefPtr<Texture> texture_;
    Rect rect_;
};

/// Sprite frames by name; sprites made by name prefer a frame over a file.
class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    void addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name);
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeAll();
};

} // namespace engine
