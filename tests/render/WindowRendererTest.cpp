#include "engine/backends/sdl/WindowRenderer.h"

#include "PictureFiles.h"
#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// A window on SDL's dummy video driver: no display needed.
class WindowRendererTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        videoStarted_ = true;
        window = SDL_CreateWindow("render test", 0, 0, 320, 480, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (window) SDL_DestroyWindow(window);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Window* window = nullptr;

private:
    bool videoStarted_ = false;
};

TEST_F(WindowRendererTest, FollowsTheWindowSize) {
    {
        auto r = sdl::WindowRenderer::create(window);
        ASSERT_TRUE(r);
        DrawList list;
        list.addRect(Affine::identity(), {0, 0, 320, 480}, nullptr, 0, 0, 1, 1, {9, 9, 9, 255});
        EXPECT_TRUE(r->present(list));
        EXPECT_EQ(r->viewport(), Rect(0, 0, 320, 480));

        SDL_SetWindowSize(window, 640, 1136);
        SDL_PumpEvents();
        EXPECT_TRUE(r->present(list));
        EXPECT_EQ(r->viewport(), Rect(0, 88, 640, 960));
    }
}

// A frame that shows what the window shows already presents nothing; a
// change of the picture, of the window's size or of the design, or a window
// that lost its content, presents again.
TEST_F(WindowRendererTest, PresentsOnlyWhatChanged) {
    {
        auto r = sdl::WindowRenderer::create(window);
        ASSERT_TRUE(r);
        DrawList list;
        list.addRect(Affine::identity(), {0, 0, 320, 480}, nullptr, 0, 0, 1, 1, {9, 9, 9, 255});
        EXPECT_TRUE(r->present(list));
        EXPECT_TRUE(r->present(list));
        EXPECT_EQ(r->presentCount(), 1);

        DrawList moved;
        moved.addRect(Affine::identity(), {1, 0, 320, 480}, nullptr, 0, 0, 1, 1, {9, 9, 9, 255});
        EXPECT_TRUE(r->present(moved));
        EXPECT_EQ(r->presentCount(), 2);

        SDL_SetWindowSize(window, 640, 960);
        SDL_PumpEvents();
        EXPECT_TRUE(r->present(moved));
        EXPECT_EQ(r->presentCount(), 3) << "resized";

        r->setDesignSize({320, 568});
        EXPECT_TRUE(r->present(moved));
        EXPECT_EQ(r->presentCount(), 4) << "another design size";

        r->invalidate();
        EXPECT_TRUE(r->present(moved));
        EXPECT_TRUE(r->present(moved));
        EXPECT_EQ(r->presentCount(), 5) << "drawn again once after the content was lost";
    }
}

// The window's renderer holds a copy of every picture it drew: one read from
// a file lets go of its own pixels once uploaded, and reads them from the
// file again if asked; a picture made otherwise (a label, a solid) keeps
// them.
TEST_F(WindowRendererTest, APictureFromAFileLetsGoOfItsPixelsOnceDrawn) {
    sdl::SdlImageDecoder::install();
    {
        PictureFiles files;
        const std::string path = files.picture("drawn.png", 8, 4);
        ASSERT_FALSE(path.empty()) << IMG_GetError();
        RefPtr<Texture> picture = Texture::createFromFile(path);
        RefPtr<Texture> solid = Texture::createSolid(4, 4, {1, 2, 3, 255});
        ASSERT_TRUE(picture && solid);
        const std::vector<uint8_t> pixels = picture->pixels();

        auto r = sdl::WindowRenderer::create(window);
        ASSERT_TRUE(r);
        DrawList list;
        list.addRect(Affine::identity(), {0, 0, 8, 4}, picture.get(), 0, 0, 1, 1,
                     {255, 255, 255, 255});
        list.addRect(Affine::identity(), {0, 8, 4, 4}, solid.get(), 0, 0, 1, 1,
                     {255, 255, 255, 255});
        EXPECT_TRUE(r->present(list));
        EXPECT_TRUE(picture->pixelsPending());
        EXPECT_FALSE(solid->pixelsPending());
        EXPECT_TRUE(r->present(list));
        EXPECT_TRUE(picture->pixelsPending()) << "drawn again without a new upload";
        EXPECT_EQ(picture->pixels(), pixels);
        EXPECT_EQ(solid->pixels().size(), 4u * 4 * 4);
    }
    sdl::SdlImageDecoder::uninstall();
}

} // namespace
