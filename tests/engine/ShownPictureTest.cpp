/*
 * Checks when ShownPicture accepts a frame as the one already shown. A draw list is taken with an
 * output size, then matches is asked about a list built anew, so the answer rests on what the
 * lists hold and not on their being one object. The table makes one change between the two calls;
 * the second test covers the states before take and after clear.
 */
#include "engine/render/ShownPicture.h"

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Two quads: a picture and a plain colour, as a still screen draws them.
struct Scene {
    RefPtr<Texture> picture = Texture::createSolid(4, 4, {1, 2, 3, 255});
    // Same size and colour as picture, so in the case that swaps them only the texture itself
    // tells the two lists apart.
    RefPtr<Texture> other = Texture::createSolid(4, 4, {1, 2, 3, 255});
    const Texture* shown = picture.get();
    Affine world = Affine::identity();
    Color4B tint{255, 255, 255, 255};
    float u1 = 1;
    bool third = false;

    // Reads the fields at each call, so a change made after take shows only in the next list
    // built.
    DrawList list() const {
        DrawList l;
        l.addRect(world, {10, 20, 30, 40}, shown, 0, 0, u1, 1, tint);
        l.addRect(Affine::identity(), {0, 0, 320, 10}, nullptr, 0, 0, 1, 1, {0, 0, 0, 255});
        if (third) l.addRect(Affine::identity(), {0, 0, 1, 1}, nullptr, 0, 0, 1, 1, {0, 0, 0, 255});
        return l;
    }
};

// What was shown is told apart from every change a frame can bring: the
// picture is drawn again exactly when something of it changed.
TEST(ShownPicture, MatchesOnlyTheVerySamePicture) {
    // In the case of replaced pixels the texture pointer stays the same (64 bytes fill 4 x 4
    // pixels of four bytes), so comparing pointers alone would wrongly match.
    struct Case {
        const char* what;
        std::function<void(Scene&, int& width)> change;
        bool same;
    } cases[] = {
        {"nothing changed", [](Scene&, int&) {}, true},
        {"a quad moved by a hair", [](Scene& s, int&) { s.world.tx = 0.001f; }, false},
        {"a quad turned", [](Scene& s, int&) { s.world.b = 0.01f; }, false},
        {"another picture", [](Scene& s, int&) { s.shown = s.other.get(); }, false},
        {"the picture's pixels replaced",
         [](Scene& s, int&) { s.picture->replacePixels(4, 4, std::vector<uint8_t>(64, 9)); },
         false},
        {"a fade", [](Scene& s, int&) { s.tint.a = 254; }, false},
        {"a tint", [](Scene& s, int&) { s.tint.g = 0; }, false},
        {"another part of the picture", [](Scene& s, int&) { s.u1 = 0.5f; }, false},
        {"one quad more", [](Scene& s, int&) { s.third = true; }, false},
        {"the output resized", [](Scene&, int& width) { width = 800; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        ShownPicture shown;
        shown.take(scene.list(), 640, 960);
        int width = 640;
        c.change(scene, width);
        EXPECT_EQ(shown.matches(scene.list(), width, 960), c.same);
    }
}

TEST(ShownPicture, NothingMatchesBeforeAPictureIsTakenOrAfterItIsCleared) {
    Scene scene;
    ShownPicture shown;
    // An empty list could equal an empty record, so having taken nothing must itself count as a
    // mismatch.
    EXPECT_FALSE(shown.matches(DrawList{}, 640, 960)) << "an empty list before anything was shown";
    shown.take(scene.list(), 640, 960);
    EXPECT_TRUE(shown.matches(scene.list(), 640, 960));
    shown.clear();
    EXPECT_FALSE(shown.matches(scene.list(), 640, 960));
}

} // namespace
