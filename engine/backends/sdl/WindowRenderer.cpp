/*
 * Makes an SDL renderer for a window, or takes over one already made, and shows draw lists through
 * it. Both ways meet in the constructor, which lends the drawer the renderer pointer that the
 * destructor later destroys. Each list passes from the output size, through a comparison with the
 * picture last shown, to drawing and presenting, and the result decides what the next list is
 * compared with.
 */
#include "engine/backends/sdl/WindowRenderer.h"

#include "engine/platform/Log.h"

#include <SDL_image.h>

namespace engine::sdl {

bool WindowRenderer::setIcon(SDL_Window* window, const std::string& path, std::string& error) {
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        error = IMG_GetError();
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    // SDL copies the icon's pixels, so the loaded surface can go at once.
    SDL_FreeSurface(icon);
    return true;
}

std::unique_ptr<WindowRenderer> WindowRenderer::create(SDL_Window* window) {
    if (!window) return nullptr;
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) {
        logTag("render", "no accelerated renderer (%s); drawing in software", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        logWarning("render", "cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<WindowRenderer>(new WindowRenderer(r));
}

std::unique_ptr<WindowRenderer> WindowRenderer::adopt(SDL_Renderer* renderer) {
    if (!renderer) return nullptr;
    return std::unique_ptr<WindowRenderer>(new WindowRenderer(renderer));
}

WindowRenderer::WindowRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), drawer_(std::make_unique<SdlRenderer>(renderer)) {
    // The window's renderer keeps its own copy of every picture.
    drawer_->setReleaseUploadedPictures(true);
}

WindowRenderer::~WindowRenderer() {
    drawer_.reset(); // its textures belong to the renderer
    SDL_DestroyRenderer(renderer_);
}

Rect WindowRenderer::viewport() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {};
    return SdlRenderer::letterbox({static_cast<float>(w), static_cast<float>(h)}, design_);
}

bool WindowRenderer::present(const DrawList& list) {
    int w = 0, h = 0;
    // Leaves before shown_ is touched, so an output of no size does not erase the record of the
    // last picture.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (shown_.matches(list, w, h)) return true;
    bool ok = drawer_->draw(list, w, h, design_);
    // Presented even after a failed draw, so presents_ counts incomplete pictures too.
    SDL_RenderPresent(renderer_);
    ++presents_;
    // A picture SDL refused a step of is drawn again next time.
    if (ok)
        shown_.take(list, w, h);
    else
        shown_.clear();
    return ok;
}

} // namespace engine::sdl
