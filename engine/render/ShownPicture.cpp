/*
 * Remembers the quads last taken from a draw list and compares a later list with them field by
 * field. take() stores the copy and makes it valid; matches() fails until then. Textures are kept
 * as id and version, not as pointers, so the copy neither keeps a texture alive nor touches one
 * that is gone.
 */
#include "engine/render/ShownPicture.h"

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
struct Key {
    uint64_t id;
    uint32_t version;
};
// Id 0 can stand for a plain colour because texture ids start at 1.
Key keyOf(const Texture* texture) {
    return texture ? Key{texture->id(), texture->version()} : Key{0, 0};
}
} // namespace

bool ShownPicture::matches(const DrawList& list, int outputWidth, int outputHeight) const {
    if (!valid_ || outputWidth != width_ || outputHeight != height_) return false;
    const std::vector<DrawQuad>& quads = list.quads();
    // Equal counts also keep quads_[i] in range below.
    if (quads.size() != quads_.size()) return false;
    for (size_t i = 0; i < quads.size(); ++i) {
        const DrawQuad& q = quads[i];
        const Quad& shown = quads_[i];
        const Key key = keyOf(q.texture);
        if (key.id != shown.texture || key.version != shown.version || q.color != shown.color ||
            q.u0 != shown.u0 || q.v0 != shown.v0 || q.u1 != shown.u1 || q.v1 != shown.v1)
            return false;
        for (int k = 0; k < 4; ++k)
            if (q.corners[k].x != shown.corners[k].x || q.corners[k].y != shown.corners[k].y)
                return false;
    }
    return true;
}

void ShownPicture::take(const DrawList& list, int outputWidth, int outputHeight) {
    const std::vector<DrawQuad>& quads = list.quads();
    // Reused entries hold old values, so the loop must overwrite each field.
    quads_.resize(quads.size());
    for (size_t i = 0; i < quads.size(); ++i) {
        const DrawQuad& q = quads[i];
        Quad& shown = quads_[i];
        const Key key = keyOf(q.texture);
        shown.texture = key.id;
        shown.version = key.version;
        for (int k = 0; k < 4; ++k)
            shown.corners[k] = q.corners[k];
        shown.u0 = q.u0;
        shown.v0 = q.v0;
        shown.u1 = q.u1;
        shown.v1 = q.v1;
        shown.color = q.color;
    }
    width_ = outputWidth;
    height_ = outputHeight;
    valid_ = true;
}

} // namespace engine
