#include "engine/render/DrawList.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255};

/// The rect 0..100 x 0..10 through `world`, added as it stands (addRect
/// would leave out one folded flat, which the cut must still handle).
void addBar(DrawList& list, const Affine& world) {
    DrawQuad q;
    const Vec2 corners[4] = {{0, 0}, {100, 0}, {100, 10}, {0, 10}};
    for (int i = 0; i < 4; ++i)
        q.corners[i] = world.apply(corners[i]);
    q.color = kWhite;
    list.add(q);
}

struct ClipCase {
    std::string name;
    Affine world;         // applied to the rect 0..100 x 0..10, u 0..1
    bool kept;            // a quad remains
    float x0, x1, u0, u1; // bl and br after the cut (when kept and upright)
    bool exact;
};

TEST(DrawListClip, CutsQuadsToTheBandWithTheirTextureCoordinates) {
    // The band is x 50..150.
    const ClipCase cases[] = {
        {"inside", {1, 0, 0, 1, 50, 0}, true, 50, 150, 0, 1, true},
        {"touching the left edge from outside", {1, 0, 0, 1, -50, 0}, false, 0, 0, 0, 0, true},
        {"without width, on the right edge", {0, 0, 0, 1, 150, 0}, true, 150, 150, 0, 1, true},
        {"wholly left", {1, 0, 0, 1, -60, 0}, false, 0, 0, 0, 0, true},
        {"wholly right", {1, 0, 0, 1, 151, 0}, false, 0, 0, 0, 0, true},
        {"across the left edge", {1, 0, 0, 1, 0, 0}, true, 50, 100, 0.5f, 1, true},
        {"across the right edge", {1, 0, 0, 1, 100, 0}, true, 100, 150, 0, 0.5f, true},
        {"across both, half as wide", {2, 0, 0, 1, 0, 0}, true, 50, 150, 0.25f, 0.75f, true},
        {"mirror image across the right edge",
         {-1, 0, 0, 1, 200, 0},
         true,
         150,
         100,
         0.5f,
         1,
         true},
        {"turned across the left edge", {0.8f, 0.6f, -0.6f, 0.8f, 0, 0}, true, 0, 0, 0, 0, false},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.addRect(Affine::identity(), {0, 0, 5, 5}, nullptr, 0, 0, 1, 1, kWhite);
        addBar(list, c.world);
        EXPECT_EQ(list.clipX(1, 50, 150), c.exact);
        // Quads before `first` are left alone.
        ASSERT_GE(list.size(), 1u);
        EXPECT_EQ(list.quads()[0].corners[1], Vec2(5, 0));
        ASSERT_EQ(list.size(), c.kept ? 2u : 1u);
        if (!c.kept || !c.exact) continue;
        const DrawQuad& q = list.quads()[1];
        EXPECT_FLOAT_EQ(q.corners[0].x, c.x0);
        EXPECT_FLOAT_EQ(q.corners[3].x, c.x0);
        EXPECT_FLOAT_EQ(q.corners[1].x, c.x1);
        EXPECT_FLOAT_EQ(q.corners[2].x, c.x1);
        EXPECT_FLOAT_EQ(q.u0, c.u0);
        EXPECT_FLOAT_EQ(q.u1, c.u1);
        EXPECT_FLOAT_EQ(q.v0, 0);
        EXPECT_FLOAT_EQ(q.v1, 1);
        EXPECT_FLOAT_EQ(q.corners[2].y - q.corners[1].y, 10);
    }
}

} // namespace
