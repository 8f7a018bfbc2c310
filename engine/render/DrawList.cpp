#include "engine/render/DrawList.h"

namespace engine {

void DrawList::addRect(const Affine& world, Rect local, const Texture* texture, float u0, float v0,
                       float u1, float v1, Color4B color) {
    if (color.a == 0) return;
    DrawQuad q;
    q.texture = texture;
    q.corners[0] = world.apply({local.minX(), local.minY()});
    q.corners[1] = world.apply({local.maxX(), local.minY()});
    q.corners[2] = world.apply({local.maxX(), local.maxY()});
    q.corners[3] = world.apply({local.minX(), local.maxY()});
    q.u0 = u0;
    q.v0 = v0;
    q.u1 = u1;
    q.v1 = v1;
    q.color = color;
    q.node = drawing_;
    quads_.push_back(q);
}

} // namespace engine
