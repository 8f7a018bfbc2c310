#include "engine/backends/sdl/WindowRenderer.h"

#include "engine/render/DrawList.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// A window on SDL's dummy video driver: no display needed.
TEST(WindowRendererTest, FollowsTheWindowSize) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 320, 480, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr) << SDL_GetError();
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
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
