/*
 * Renders draw lists on the CPU into a surface in memory, which can then be saved as a PNG or read
 * pixel by pixel. create builds the surface and a software renderer on top of it, and the finished
 * object owns both. The drawing itself is left to an SdlRenderer, whose textures live as long as
 * this object.
 */
#include "engine/backends/sdl/OffscreenRenderer.h"

#include "engine/platform/Log.h"

#include <SDL_image.h>

namespace engine::sdl {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int width, int height, Size design) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        logTag("render", "bad offscreen size %d x %d", width, height);
        return nullptr;
    }
    // RGBA32 means the bytes lie in the order r, g, b, a on any machine, which pixel() relies on.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logTag("render", "cannot create a %d x %d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logTag("render", "cannot create a software renderer: %s", SDL_GetError());
        // The renderer would only have borrowed the surface, so it is freed separately.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<OffscreenRenderer>(new OffscreenRenderer(surface, renderer, design));
}

OffscreenRenderer::OffscreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer, Size design)
    : surface_(surface), renderer_(renderer), drawer_(std::make_unique<SdlRenderer>(renderer)),
      design_(design) {}

OffscreenRenderer::~OffscreenRenderer() {
    drawer_.reset(); // its textures belong to the renderer
    // The renderer draws into the surface's memory, so it goes first.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

bool OffscreenRenderer::render(const DrawList& list) {
    bool ok = drawer_->draw(list, surface_->w, surface_->h, design_);
    // SDL queues drawing commands; without the flush, savePng and pixel could read an unfinished
    // picture.
    SDL_RenderFlush(renderer_);
    return ok;
}

bool OffscreenRenderer::savePng(const std::string& path) const {
    // The close is checked too: a full disk shows only when the file is flushed.
    SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
    bool ok = out && IMG_SavePNG_RW(surface_, out, 0) == 0;
    if (out && SDL_RWclose(out) != 0) ok = false;
    if (!ok) logTag("render", "cannot write %s: %s", path.c_str(), IMG_GetError());
    return ok;
}

Color4B OffscreenRenderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 255};
    SDL_LockSurface(surface_);
    // Rows are pitch bytes apart, which can be more than width * 4.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const uint8_t* p = row + x * 4;
    Color4B c{p[0], p[1], p[2], p[3]};
    SDL_UnlockSurface(surface_);
    return c;
}

} // namespace engine::sdl
