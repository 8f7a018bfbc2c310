#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <vector>

namespace engine {

class DrawList;

/// What a screen shows: a copy of a draw list's quads with their textures'
/// ids and pixel versions, so that a later list can be told apart from it
/// without drawing. A frame whose list matches what is shown needs neither
/// drawing nor presenting.
class ShownPicture {
public:
    /// Whether `list` would show exactly the picture taken last: the same
    /// quads in the same order, the same textures at the same versions, on
    /// an output of the same size. Never after clear().
    bool matches(const DrawList& list, int outputWidth, int outputHeight) const;
    /// Takes `list` on an output of that size as what is shown now. Keeps
    /// its storage, so a steady frame allocates nothing.
    void take(const DrawList& list, int outputWidth, int outputHeight);
    /// Nothing is known to be shown: the output was lost or drawn over.
    void clear() { valid_ = false; }

private:
    struct Quad {
        uint64_t texture = 0; // Texture::id(), 0 for a plain colour
        uint32_t version = 0;
        Vec2 corners[4];
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        Color4B color;
    };
    std::vector<Quad> quads_;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
};

} // namespace engine
