#pragma once

#include <array>
#include <box2d/box2d.h>
#include <memory>

namespace kuri::bench {

/// The bare program a play frame is measured against: a Box2D 2.4 world
/// with what a steady play holds (the two basket walls, the flying
/// chestnuts' box bodies, gravity (0, -23), no sleeping, continuous
/// collision), stepped as the play screen steps it, and as many textured
/// quads as the play frame draws, each placed by a float transform and
/// written into a preallocated array. No scene graph, no engine.
class BarePlayWorld {
public:
    /// A textured quad: four corners, texture coordinates, tint.
    struct Quad {
        const void* texture;
        float x[4], y[4];
        float u0, v0, u1, v1;
        unsigned char rgba[4];
    };
    static constexpr int kMaxQuads = 64;
    static constexpr int kMaxBodies = 8;

    /// `quads` quads a frame (at most kMaxQuads).
    explicit BarePlayWorld(int quads);

    /// Adds a flying 1 m box body at (x, y) metres turned by `angle`
    /// radians, moving at (vx, vy) and turning at `spin` radians a second.
    void addFlyingBody(float x, float y, float angle, float vx, float vy, float spin);

    /// One frame: lifts fallen bodies back up as the play benchmark does,
    /// steps the world by 1/60 s, then writes every quad.
    void frame();

    /// The quads of the last frame.
    const Quad* quads() const { return quads_.data(); }
    int quadCount() const { return quadCount_; }
    /// The world's own timing of its last step, in milliseconds (0 where
    /// Box2D's timers are compiled out).
    float profiledStepMs() const { return world_->GetProfile().step; }

private:
    struct Placement {
        float x, y, angle;
    };
    std::unique_ptr<b2World> world_;
    std::array<b2Body*, kMaxBodies> bodies_{};
    int bodyCount_ = 0;
    int quadCount_;
    std::array<Placement, kMaxQuads> fixed_{};
    std::array<Quad, kMaxQuads> quads_{};
    float sway_ = 0;
};

} // namespace kuri::bench
