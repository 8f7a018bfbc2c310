/*
 * Puts up a fixed-width window of centred text rows and blocks until a deadline or a dismissing
 * event. Each line is rasterised once into a texture before the loop, which then only polls events
 * and copies those textures. Nothing is reported to the caller: without a display, a window, a
 * renderer or the rasterizer, the notice is skipped and whatever was opened is closed again.
 */
#include "apps/kuri/LaunchNotice.h"

#include "engine/backends/sdl/TtfRasterizer.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>

namespace kuri {
namespace {

constexpr int kWidth = 440;
constexpr int kRow = 30;
constexpr int kMargin = 24;
constexpr float kFontSize = 18;
constexpr SDL_Color kPaper{255, 244, 220, 255};
constexpr SDL_Color kInk{74, 44, 23, 255};

// SDL_VIDEODRIVER counts as soon as it is set, even when empty, while DISPLAY and WAYLAND_DISPLAY
// must also hold some text.
bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return std::getenv("SDL_VIDEODRIVER") || (x11 && *x11) || (wayland && *wayland);
}

// One line of text as a texture in the ink colour, or nullptr.
SDL_Texture* lineTexture(SDL_Renderer* renderer, engine::sdl::TtfRasterizer& rasterizer,
                         const std::string& text, int& w, int& h) {
    engine::LabelStyle style;
    style.fontSize = kFontSize;
    style.systemFont = true;
    std::vector<uint8_t> rgba;
    // An empty picture counts as a failure too, because SDL cannot create a texture with a zero
    // side.
    if (!rasterizer.rasterize(text, style, 1, w, h, rgba) || w == 0 || h == 0) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    // The pitch is in bytes: four for each RGBA pixel.
    SDL_UpdateTexture(t, nullptr, rgba.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // The modulation multiplies the texture's own colours, so white glyph pixels come out in
    // exactly the ink colour.
    SDL_SetTextureColorMod(t, kInk.r, kInk.g, kInk.b);
    return t;
}

} // namespace

void LaunchNotice::show(const std::string& title, const std::vector<std::string>& lines,
                        double seconds) {
    if (!hasDisplay() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    // The height grows with the number of lines: three give 24 * 2 + 30 * 3 = 138.
    const int height = kMargin * 2 + kRow * static_cast<int>(lines.size());
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                         height, SDL_WINDOW_ALWAYS_ON_TOP);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer && engine::sdl::TtfRasterizer::install()) {
        engine::sdl::TtfRasterizer rasterizer;
        struct Line {
            SDL_Texture* texture;
            int w, h;
        };
        std::vector<Line> drawn;
        for (const std::string& text : lines) {
            Line l{nullptr, 0, 0};
            l.texture = lineTexture(renderer, rasterizer, text, l.w, l.h);
            // A line that failed is kept with a null texture, so later lines stay in their own
            // rows and its row is left blank.
            drawn.push_back(l);
        }
        const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
        bool open = true;
        while (open && SDL_GetTicks64() < until) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONUP ||
                    (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
                    open = false;
            SDL_SetRenderDrawColor(renderer, kPaper.r, kPaper.g, kPaper.b, kPaper.a);
            SDL_RenderClear(renderer);
            for (size_t i = 0; i < drawn.size(); ++i) {
                if (!drawn[i].texture) continue;
                // Centres the text across the window and within its row: in row 1, a picture 22
                // high starts at 24 + 30 + (30 - 22) / 2 = 58.
                SDL_Rect at{(kWidth - drawn[i].w) / 2,
                            kMargin + kRow * static_cast<int>(i) + (kRow - drawn[i].h) / 2,
                            drawn[i].w, drawn[i].h};
                SDL_RenderCopy(renderer, drawn[i].texture, nullptr, &at);
            }
            SDL_RenderPresent(renderer);
            SDL_Delay(30);
        }
        // Textures go before their renderer, since destroying the renderer frees them and would
        // leave these pointers dangling.
        for (const Line& l : drawn)
            if (l.texture) SDL_DestroyTexture(l.texture);
        engine::sdl::TtfRasterizer::uninstall();
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    // SDL counts subsystem starts, so video that the caller had already started stays up.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace kuri
