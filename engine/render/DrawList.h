#pragma once

#include "engine/base/Geometry.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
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

class DrawList;

/// Where the quads a node and its children drew lie in a draw list, and what
/// they were drawn from, so that an unchanged node can hand them on the next
/// frame instead of drawing again (Node keeps one).
struct DrawnRange {
    const DrawList* list = nullptr;
    uint64_t frame = 0;
    uint64_t revision = 0;
    uint32_t begin = 0, end = 0;
    Affine parentWorld;
    float parentOpacity = 0;
};

/// What a frame draws, in drawing order. Backends consume it; tests inspect
/// it without pixels. Rebuilt each frame into the same storage; the last
/// frame's quads stay readable until the next clear, for nodes to reuse.
class DrawList {
public:
    /// Starts the next frame's list (the quads so far become the last frame's).
    void clear();
    void add(const DrawQuad& quad) { quads_.push_back(quad); }
    const std::vector<DrawQuad>& quads() const { return quads_; }
    size_t size() const { return quads_.size(); }

    /// The node whose draw() adds the next quads (Node::visit sets it).
    void setDrawingNode(const Node* node) { drawing_ = node; }

    /// A cascaded opacity 0..1 as a quad's alpha, rounded half up (as
    /// lround does, without the library call).
    static uint8_t alphaOf(float opacity) {
        float x = opacity * 255.0f;
        if (!(x > 0)) return 0;
        if (x >= 255) return 255;
        auto whole = static_cast<int>(x);
        return static_cast<uint8_t>(x - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
    }

    /// Adds a quad covering `rect` of local space through `world`, made by
    /// the drawing node. A quad nothing of which can show (fully transparent,
    /// or of no area once transformed) is left out.
    void addRect(const Affine& world, Rect local, const Texture* texture, float u0, float v0,
                 float u1, float v1, Color4B color) {
        if (color.a == 0 || local.size.width == 0 || local.size.height == 0) return;
        if (world.a * world.d - world.b * world.c == 0) return;
        DrawQuad& q = quads_.emplace_back();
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
    }

    /// Cuts the quads from index `first` on to the band minX..maxX: a quad
    /// with no width inside it goes (one without any width stays where it
    /// touches the band); an upright one (sides along the axes, mirror
    /// images included) across an edge is cut there, its texture coordinates
    /// with it; a turned one across an edge stays whole. False when one did.
    /// The quads of a frame that was cut are never handed on.
    bool clipX(size_t first, float minX, float maxX);

    /// Appends, unchanged, the quads `range` recorded in this list in the last
    /// frame, when they were drawn from the same parent world and opacity
    /// and nothing they were made from changed everywhere since; then
    /// `range` names the new copies. False (and nothing added) otherwise.
    bool reuse(DrawnRange& range, const Affine& parentWorld, float parentOpacity) {
        if (!reusable(range, parentWorld, parentOpacity)) return false;
        copyFromPrevious(range);
        return true;
    }
    /// Appends, unchanged, the last frame's quads from index `begin` to
    /// `end` (bounded by them): a part of a range `reusable` said may be
    /// handed on.
    void copyPrevious(uint32_t begin, uint32_t end) {
        end = std::min(end, static_cast<uint32_t>(previous_.size()));
        // A quad or two at a time, as a frame hands them on between changed
        // nodes: appending one by one costs less than a general insert.
        for (uint32_t i = begin; i < end; ++i)
            quads_.push_back(previous_[i]);
    }
    /// Whether `range` was recorded in this list in the last frame from the
    /// same parent world and opacity, with nothing changed everywhere since,
    /// so that its quads (or any part of them) may be handed on.
    bool reusable(const DrawnRange& range, const Affine& parentWorld, float parentOpacity) const {
        // Bit for bit: a world that merely compares equal (a zero's sign)
        // may still round differently.
        return range.list == this && range.frame == previousFrame_ &&
               range.revision == revision() && sameBits(range.parentOpacity, parentOpacity) &&
               sameBits(range.parentWorld.a, parentWorld.a) &&
               sameBits(range.parentWorld.b, parentWorld.b) &&
               sameBits(range.parentWorld.c, parentWorld.c) &&
               sameBits(range.parentWorld.d, parentWorld.d) &&
               sameBits(range.parentWorld.tx, parentWorld.tx) &&
               sameBits(range.parentWorld.ty, parentWorld.ty);
    }

    /// Records in `range` the quads added from index `begin` on, drawn from
    /// `parentWorld` and `parentOpacity`.
    void record(DrawnRange& range, size_t begin, const Affine& parentWorld,
                float parentOpacity) const {
        range.list = this;
        range.frame = frame_;
        range.revision = revision();
        range.begin = static_cast<uint32_t>(begin);
        range.end = static_cast<uint32_t>(quads_.size());
        range.parentWorld = parentWorld;
        range.parentOpacity = parentOpacity;
    }
    /// Makes every recorded range unusable: something every quad may be made
    /// from changed (the content scale, the size of a picture). Frame-loop
    /// thread only.
    static void invalidateRanges();

private:
    // Compared as bits in registers: a memcmp is a library call in the
    // browser build, and a slow one.
    static bool sameBits(float x, float y) {
        uint32_t a, b;
        std::memcpy(&a, &x, sizeof a);
        std::memcpy(&b, &y, sizeof b);
        return a == b;
    }
    static uint64_t revision() { return revision_; }
    void copyFromPrevious(DrawnRange& range) {
        auto begin = static_cast<uint32_t>(quads_.size());
        copyPrevious(range.begin, range.end);
        range.frame = frame_;
        range.begin = begin;
        range.end = static_cast<uint32_t>(quads_.size());
    }

    // Bumped where pictures and the content scale change, on the frame-loop
    // thread that draws; not atomic, as an atomic load is a real one in the
    // browser build, on every node drawn.
    static inline uint64_t revision_ = 1;

    std::vector<DrawQuad> quads_;
    std::vector<DrawQuad> previous_;      // the last frame's quads
    uint64_t frame_ = 0;                  // unique among all lists of the process
    uint64_t frameBlockEnd_ = 0;          // the first number past this list's block
    uint64_t previousFrame_ = UINT64_MAX; // kNoFrame when its quads may not be handed on
    bool cut_ = false;                    // clipX changed this frame's quads
    static constexpr uint64_t kNoFrame = UINT64_MAX;
    const Node* drawing_ = nullptr;
};

} // namespace engine
