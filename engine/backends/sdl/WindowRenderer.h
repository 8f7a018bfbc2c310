#pragma once

#include "engine/backends/sdl/SdlRenderer.h"

#include <SDL.h>
#include <memory>
#include <string>

namespace engine::sdl {

/// Shows draw lists in a window the caller created and keeps: the design
/// area letterboxed into the window's current output size, so resizing
/// just works. Prefers an accelerated renderer with vsync and falls back to
/// the software one.
class WindowRenderer {
public:
    /// Gives `window` the picture at `path` (a PNG) as its icon; false, with
    /// the reason in `error`, when it cannot be read.
    static bool setIcon(SDL_Window* window, const std::string& path, std::string& error);
    /// A renderer for `window`; nullptr (logged) when SDL can make none.
    static std::unique_ptr<WindowRenderer> create(SDL_Window* window);
    ~WindowRenderer();
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;

    /// Draws `list` and shows it. False (logged) when SDL refused a step.
    bool present(const DrawList& list);
    /// The design size mapped into the window (320 x 480 unless changed).
    void setDesignSize(Size design) { design_ = design; }
    /// Where the design area lands in the output now, in pixels from the
    /// top-left (the window's output may be larger than its size on high
    /// density displays).
    Rect viewport() const;
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    explicit WindowRenderer(SDL_Renderer* renderer);
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlRenderer> drawer_;
    Size design_{320, 480};
};

} // namespace engine::sdl
