// The bare program the desktop game's start-up is measured against: SDL2
// opens a window of the game's size with the renderer the game asks for
// (accelerated with vsync, else software; as bare_pictures), draws the
// picture named on its command line (the game's first screen) over the
// whole window as two triangles, presents that one frame, says so on its
// standard output, and quits.

#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>

namespace {
int fail(const char* what) {
    std::fprintf(stderr, "bare_first_frame: %s: %s\n", what, SDL_GetError());
    SDL_Quit();
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL_Init");
    const int w = 640, h = 960;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                          h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return fail("window");
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return fail("renderer");
    SDL_Texture* picture = argc > 1 ? IMG_LoadTexture(renderer, argv[1]) : nullptr;
    if (argc > 1 && !picture) return fail(argv[1]);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (picture) {
        const SDL_Color white{255, 255, 255, 255};
        const SDL_Vertex corners[4] = {{{0, 0}, white, {0, 0}},
                                       {{w, 0}, white, {1, 0}},
                                       {{w, h}, white, {1, 1}},
                                       {{0, h}, white, {0, 1}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, picture, corners, 4, indices, 6);
    }
    SDL_RenderPresent(renderer);
    std::puts("first frame presented");
    std::fflush(stdout);
    if (picture) SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
