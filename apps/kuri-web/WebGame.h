#pragma once

#include "engine/base/Geometry.h"
#include "engine/director/DisplayPacer.h"
#include "engine/host/AlertRequest.h"
#include "engine/platform/PageRequest.h"
#include "engine/platform/TraceFile.h"
#include "engine/sim/SimOptions.h"

#include <SDL.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Application;
class ModalDialog;
namespace headless {
class LiveAutoplay;
}
namespace sdl {
class WindowRenderer;
}
} // namespace engine

namespace kuri {

class PageAudio;

/// The game live in the browser: the page's canvas through SDL, the page's
/// pointer events as fingers, Escape as the back request, the page's
/// visibility as background and foreground, sound after the first touch,
/// the browser's host, and frames of fixed 1/60 s steps asked of the
/// browser one animation frame at a time (DisplayPacer: one step a refresh
/// on a 60 Hz display). A frame presents only when it ran a step that
/// changed the picture. While the director reports frames in which nothing
/// would happen, no animation frame is asked for: the game sleeps until
/// input, the page's size or visibility, or the first frame with work
/// (a timeout) wakes it, and the frames slept through are counted, not run.
/// The page's audio stops too while nothing plays (PageAudio).
///
/// Use: open(), then start(app); the browser calls the frames from then
/// on. The object lives as long as the page.
class WebGame {
public:
    explicit WebGame(engine::headless::SimOptions options);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    /// Opens the trace (the page's console), the store, SDL on the canvas and its renderer, the
    /// view, text, sound and the host channel. Nothing, or the reason in `error`.
    bool open(std::string& error);
    /// Launches `app` (kept) and hands the frame loop to the browser. False
    /// when the application refused to start.
    bool start(std::unique_ptr<engine::Application> app);
    /// Lets `player` play before every frame (not owned).
    void setAutoplay(engine::headless::LiveAutoplay* player) { autoplay_ = player; }

    // --- from the page ------------------------------------------------------
    /// phase: 0 down, 1 move, 2 up, 3 cancelled; `point` in design units.
    void touch(int phase, int finger, engine::Vec2 point);
    /// Escape or the browser's back: the open dialog's last button, else
    /// the game's back action.
    void back();
    /// Enter: the open dialog's first button; nothing without a dialog.
    void accept();
    void lifecycle(bool hidden);
    /// Something outside the game may change the picture (the page's size):
    /// a frame is asked for now.
    void wake() { wakeUp(true); }
    /// The wheel (at `point`) or a paging key: the game's page turn or scroll.
    void page(const engine::PageRequest& request);
    /// Writes the running screen's scene graph as a "tree" trace event (the
    /// page's tests find what to touch by it, as kuri-sim's `tree`).
    void dumpTree();

    /// The running game, for the page's callbacks (nullptr before start).
    static WebGame* current() { return current_; }

private:
    static int frameThunk(double refreshMs, void* self);
    static void wakeThunk(void* self);
    void frame(double refreshMs);
    void requestFrame();
    /// Asks for the next animation frame, or sleeps while the director
    /// reports idle frames.
    void scheduleNext();
    /// Ends a sleep: the frames that passed meanwhile are counted as idle
    /// (when `countPassed`) and the next animation frame runs a step.
    void wakeUp(bool countPassed);
    /// While asleep, stops the page's audio once nothing plays.
    void quietenAudio();
    static void quietenThunk(void* self);
    void updateCanvasSize();
    /// Shows an "alertShow" dialog over the running screen.
    void showDialog(const engine::AlertRequest& request, std::function<void(int)> answer);

    engine::headless::SimOptions options_;
    engine::TraceFile traceFile_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::sdl::WindowRenderer> renderer_;
    std::unique_ptr<engine::Application> app_;
    engine::headless::LiveAutoplay* autoplay_ = nullptr;
    // The dialog on screen, if any; it clears this as it goes.
    engine::ModalDialog* dialog_ = nullptr;
    engine::DisplayPacer pacer_{1000.0 / 60};
    bool frameRequested_ = false;
    bool asleep_ = false;
    long wakeTimer_ = 0;
    // The sound device (the audio engine owns it), nullptr without sound.
    PageAudio* audio_ = nullptr;
    long audioTimer_ = 0;
    bool hidden_ = false;
    bool presented_ = false;
    static inline WebGame* current_ = nullptr;
};

} // namespace kuri
