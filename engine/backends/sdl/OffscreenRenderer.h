#pragma once

#include "engine/backends/sdl/SdlRenderer.h"

#include <SDL.h>
#include <memory>
#include <string>

namespace engine::sdl {

/// Draws draw lists into a software surface in memory (no display needed):
/// screenshots, tests and benchmarks. Keeps its uploads between frames.
class OffscreenRenderer {
public:
    /// A `width` x `height` target; nullptr (logged) when SDL cannot make one.
    static std::unique_ptr<OffscreenRenderer> create(int width, int height,
                                                     Size design = {320, 480});
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    /// Replaces the surface's contents with `list` drawn letterboxed.
    bool render(const DrawList& list);
    /// Writes the surface as a PNG file. False (logged) when it cannot.
    bool savePng(const std::string& path) const;
    /// The colour at pixel (x, y) from the top-left; black outside.
    Color4B pixel(int x, int y) const;
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    const SdlRenderer& drawer() const { return *drawer_; }

private:
    OffscreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer, Size design);
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlRenderer> drawer_;
    Size design_;
};

} // namespace engine::sdl
