#pragma once

#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/render/ShownPicture.h"

#include <SDL.h>
#include <memory>
#include <string>

namespace engine::sdl {

/// Shows draw lists in a window the caller created and keeps: the design
/// area letterboxed into the window's current output size, so resizing
/// just works. A list that shows what the window shows already is neither
/// drawn nor presented. Prefers an accelerated renderer with vsync and
/// falls back to the software one.
class WindowRenderer {
public:
    /// Gives `window` the picture at `path` (a PNG) as its icon; false, with
    /// the reason in `error`, when it cannot be read.
    static bool setIcon(SDL_Window* window, const std::string& path, std::string& error);
    /// A renderer for `window`; nullptr (logged) when SDL can make none.
    static std::unique_ptr<WindowRenderer> create(SDL_Window* window);
    /// Shows draw lists through `renderer`, made by the caller for its
    /// window, which it owns from now on; nullptr for nullptr.
    static std::unique_ptr<WindowRenderer> adopt(SDL_Renderer* renderer);
    ~WindowRenderer();
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;

    /// Draws `list` and shows it, unless the window shows that very picture
    /// already at its current size: then nothing is drawn or presented.
    /// False (logged) when SDL refused a step.
    bool present(const DrawList& list);
    /// The next present() draws whatever it is given: the window's content
    /// was lost (exposed after being covered).
    void invalidate() { shown_.clear(); }
    /// Pictures presented so far.
    int64_t presentCount() const { return presents_; }
    /// The design size mapped into the window (320 x 480 unless changed).
    void setDesignSize(Size design) {
        if (design == design_) return;
        design_ = design;
        shown_.clear();
    }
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
    ShownPicture shown_;
    int64_t presents_ = 0;
};

} // namespace engine::sdl
