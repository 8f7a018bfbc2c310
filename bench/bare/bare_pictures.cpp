// The bare program the desktop game's memory is measured against: SDL2
// opens a window of the game's size with the renderer the game asks for,
// loads every picture named on its command line into a texture, draws them
// all in every frame for FRAMES frames, and quits.
//
//   bare_pictures FRAMES PICTURE...

#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
int fail(const char* what) {
    std::fprintf(stderr, "bare_pictures: %s: %s\n", what, SDL_GetError());
    SDL_Quit();
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bare_pictures FRAMES PICTURE...\n");
        return 2;
    }
    const int frames = std::atoi(argv[1]);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL_Init");
    const int w = 640, h = 960;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                          h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return fail("window");
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return fail("renderer");
    std::vector<SDL_Texture*> pictures;
    for (int i = 2; i < argc; ++i) {
        SDL_Texture* picture = IMG_LoadTexture(renderer, argv[i]);
        if (!picture) return fail(argv[i]);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        pictures.push_back(picture);
    }
    for (int f = 0; f < frames; ++f) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (SDL_Texture* picture : pictures) {
            int pw = 0, ph = 0;
            SDL_QueryTexture(picture, nullptr, nullptr, &pw, &ph);
            SDL_Rect dst{(f * 7) % w, (f * 11) % h, pw, ph};
            SDL_RenderCopy(renderer, picture, nullptr, &dst);
        }
        SDL_RenderPresent(renderer);
    }
    std::puts("frames presented");
    std::fflush(stdout);
    for (SDL_Texture* picture : pictures)
        SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
