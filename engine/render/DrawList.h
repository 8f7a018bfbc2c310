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
/// it without pixels. Rebuilt into the same storage, or kept and brought up
/// to date where only some nodes changed (Node::redrawInPlace); the last
/// built frame's quads stay readable until the next clear, for nodes to
/// reuse.
class DrawList {
public:
    /// Starts the next frame's list (the quads so far become the last frame's).
    void clear();
    void add(const DrawQuad& quad) { nextSlot() = quad; }
    const std::vector<DrawQuad>& quads() const { return quads_; }
    /// The number of quads; while a rewrite lasts, the index of the next
    /// one to overwrite (where the quads a node adds begin).
    size_t size() const { return rewriting_ ? rewriteAt_ : quads_.size(); }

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
        if (color.a == 0 || !showsArea(world, local)) return;
        DrawQuad& q = nextSlot();
        q.texture = texture;
        placeCorners(q, world, local);
        q.u0 = u0;
        q.v0 = v0;
        q.u1 = u1;
        q.v1 = v1;
        q.color = color;
        q.node = drawing_;
    }

    /// Whether `local` has an area left once through `world` (a quad of
    /// none is left out).
    static bool showsArea(const Affine& world, Rect local) {
        return local.size.width != 0 && local.size.height != 0 &&
               world.a * world.d - world.b * world.c != 0;
    }
    /// Sets the corners of `q` to those of `local` through `world`, as
    /// addRect does.
    static void placeCorners(DrawQuad& q, const Affine& world, Rect local) {
        q.corners[0] = world.apply({local.minX(), local.minY()});
        q.corners[1] = world.apply({local.maxX(), local.minY()});
        q.corners[2] = world.apply({local.maxX(), local.maxY()});
        q.corners[3] = world.apply({local.minX(), local.maxY()});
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
    /// While a rewrite lasts, quads of this frame that lie where the next
    /// ones go are handed on where they are.
    bool reuse(DrawnRange& range, const Affine& parentWorld, float parentOpacity) {
        if (rewriting_ && range.begin == rewriteAt_ && range.end <= rewriteEnd_ && holds(range) &&
            sameSource(range, parentWorld, parentOpacity)) {
            rewriteAt_ = range.end;
            return true;
        }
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
        if (rewriting_) {
            for (uint32_t i = begin; i < end; ++i)
                nextSlot() = previous_[i];
            return;
        }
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
               range.revision == revision() && sameSource(range, parentWorld, parentOpacity);
    }
    /// Whether `range` was drawn from `parentWorld` and `parentOpacity`, bit
    /// for bit.
    static bool sameSource(const DrawnRange& range, const Affine& parentWorld,
                           float parentOpacity) {
        return sameBits(range.parentOpacity, parentOpacity) &&
               sameBits(range.parentWorld.a, parentWorld.a) &&
               sameBits(range.parentWorld.b, parentWorld.b) &&
               sameBits(range.parentWorld.c, parentWorld.c) &&
               sameBits(range.parentWorld.d, parentWorld.d) &&
               sameBits(range.parentWorld.tx, parentWorld.tx) &&
               sameBits(range.parentWorld.ty, parentWorld.ty);
    }

    /// Whether `range` names quads of this list's current frame: drawn into
    /// it since its last clear, none cut since, nothing changed everywhere
    /// since. Such quads may be rewritten where they lie.
    bool holds(const DrawnRange& range) const {
        return range.list == this && range.frame == frame_ && range.revision == revision() &&
               !cut_ && range.end <= quads_.size();
    }
    /// Says that the quads `range` names (drawn from the world and opacity
    /// it records) lie in this frame from `begin` to `end`, as when they
    /// were handed on with others without `range` being told.
    void place(DrawnRange& range, uint32_t begin, uint32_t end) const {
        range.list = this;
        range.frame = frame_;
        range.revision = revision();
        range.begin = begin;
        range.end = end;
    }
    /// The quads `range` names, which holds() said are this frame's, for
    /// their node to change where they lie.
    DrawQuad* quadsOf(const DrawnRange& range) { return quads_.data() + range.begin; }
    /// Until endRewrite(), what is added overwrites the quads `range` names
    /// (which holds() said are this frame's), in order, instead of being
    /// appended: a node draws again into the place of its last quads, and
    /// what it records of them names where they lie.
    void beginRewrite(const DrawnRange& range) {
        rewriting_ = true;
        rewriteAt_ = range.begin;
        rewriteEnd_ = range.end;
        rewriteSize_ = quads_.size();
    }
    /// Ends a rewrite. True when exactly as many quads were added as were
    /// overwritten; otherwise false, and any added past them are dropped
    /// again (the range then holds a mix of old and new quads, and must be
    /// drawn afresh).
    bool endRewrite() {
        bool exact = rewriteAt_ == rewriteEnd_ && quads_.size() == rewriteSize_;
        if (quads_.size() != rewriteSize_) quads_.resize(rewriteSize_);
        rewriting_ = false;
        rewriteAt_ = rewriteEnd_ = 0;
        return exact;
    }
    /// Says that ranges recorded in this frame may name the wrong quads (a
    /// rewrite that did not fit): none of them is handed on after the next
    /// clear.
    void spoil() { cut_ = true; }

    /// Records in `range` the quads added from index `begin` on, drawn from
    /// `parentWorld` and `parentOpacity`.
    void record(DrawnRange& range, size_t begin, const Affine& parentWorld,
                float parentOpacity) const {
        range.list = this;
        range.frame = frame_;
        range.revision = revision();
        range.begin = static_cast<uint32_t>(begin);
        range.end = static_cast<uint32_t>(size());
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
    // The place of the next quad: the next one to overwrite while a rewrite
    // lasts, else a new one at the end.
    DrawQuad& nextSlot() {
        return rewriteAt_ < rewriteEnd_ ? quads_[rewriteAt_++] : quads_.emplace_back();
    }
    void copyFromPrevious(DrawnRange& range) {
        auto begin = static_cast<uint32_t>(size());
        copyPrevious(range.begin, range.end);
        range.frame = frame_;
        range.begin = begin;
        range.end = static_cast<uint32_t>(size());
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
    bool cut_ = false;                    // clipX changed this frame's quads, or a rewrite failed
    // While a rewrite lasts: the next quad to overwrite, the end of those,
    // and the list's size when it began.
    bool rewriting_ = false;
    size_t rewriteAt_ = 0, rewriteEnd_ = 0, rewriteSize_ = 0;
    static constexpr uint64_t kNoFrame = UINT64_MAX;
    const Node* drawing_ = nullptr;
};

} // namespace engine
