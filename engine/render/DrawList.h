#pragma once

#include "engine/base/Geometry.h"

#include <vector>

namespace engine {

class Node;
class Texture;

/// One textured (or plain-coloured) quad in design coordinates.
struct DrawQuad {
    /// nullptr draws a solid colour.
    const Texture* texture = nullptr;
    /// Corners in design units: bottom-left, bottom-right, top-right, top-left
    /// of the source rectangle after the node's transform.
    Vec2 corners[4];
    /// Texture coordinates 0..1 of the same corners' source (u0,v0 top-left
    /// of the picture, u1,v1 bottom-right).
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    /// Tint and opacity (a = cascaded opacity).
    Color4B color;
    /// The node whose draw() added the quad; nullptr for the director's own
    /// (transition) quads. Only for telling who drew what, never dereferenced
    /// by the list.
    const Node* node = nullptr;
};

/// What a frame draws, in drawing order. Backends consume it; tests inspect
/// it without pixels. Rebuilt each frame into the same storage.
class DrawList {
public:
    void clear() {
        quads_.clear();
        drawing_ = nullptr;
    }
    void add(const DrawQuad& quad) { quads_.push_back(quad); }
    const std::vector<DrawQuad>& quads() const { return quads_; }
    size_t size() const { return quads_.size(); }

    /// The node whose draw() adds the next quads (Node::visit sets it).
    void setDrawingNode(const Node* node) { drawing_ = node; }

    /// Adds a quad covering `rect` of local space through `world`, made by
    /// the drawing node. A fully transparent quad is left out.
    void addRect(const Affine& world, Rect local, const Texture* texture, float u0, float v0,
                 float u1, float v1, Color4B color);

    /// Cuts the quads from index `first` on to the band minX..maxX: a quad
    /// with no width inside it goes (one without any width stays where it
    /// touches the band); an upright one (sides along the axes, mirror
    /// images included) across an edge is cut there, its texture coordinates
    /// with it; a turned one across an edge stays whole. False when one did.
    bool clipX(size_t first, float minX, float maxX);

private:
    std::vector<DrawQuad> quads_;
    const Node* drawing_ = nullptr;
};

} // namespace engine
