#pragma once

#include "apps/kuri/DesktopOptions.h"
#include "apps/kuri/GameLaunch.h"
#include "apps/kuri/WindowPlacement.h"
#include "engine/platform/TraceFile.h"
#include "engine/settings/InstanceLock.h"

#include <SDL.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {
class Application;
namespace headless {
class LiveAutoplay;
}
namespace sdl {
class MixerAudio;
class WindowRenderer;
} // namespace sdl
} // namespace engine

namespace kuri {

class DesktopInput;

/// The desktop game around an application: a resizable window titled
/// "Kuri" with the game's icon showing the 320 x 480 design letterboxed,
/// its size and place kept between runs, mouse and touch fingers as
/// touches, Escape as the game's back request, F11 and Alt+Enter for
/// fullscreen, minimising or leaving the window as background and
/// foreground, real sound, the desktop host, and a frame loop of fixed
/// 1/60 s steps. One game at a time on a settings store.
///
/// Use: open(), then run(app). Everything is torn down by the destructor.
class DesktopGame {
public:
    /// A game on what `launch` hands over (a window that shows the splash
    /// already, the store's lock), or on nothing (it opens them itself).
    /// `launch` must outlive the game.
    explicit DesktopGame(DesktopOptions options, const KuriLaunch* launch = nullptr);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    /// Opens the trace, the store's lock, the settings store, SDL, the
    /// window and its renderer (or takes over those it was handed), the
    /// view, text, sound and the host channel.
    /// Returns nothing to go on, or the exit status to end with, the reason
    /// in `error`: 2 when the trace file cannot be created, 1 when another
    /// game runs on the same store, when there is no display to show a
    /// window on (the one tried is named) or SDL fails.
    std::optional<int> open(std::string& error);
    /// Launches `app` and runs frames until the window is closed, Ctrl+Q is
    /// pressed or --quit-after-frames is reached, then writes the window's
    /// placement and ends the running scene. Returns the exit status: 0, or
    /// 1 when the application refused to start or the trace could not be
    /// written whole.
    int run(engine::Application& app);
    /// Lets `player` play before every frame (not owned; it must outlive
    /// run()). nullptr: nobody but the person plays.
    void setAutoplay(engine::headless::LiveAutoplay* player) { autoplay_ = player; }

private:
    /// The window's size in its coordinates and in pixels, to the view and
    /// the input.
    void updateWindowSize();
    /// The window and its renderer: the ones handed over, else opened here.
    std::optional<int> openWindow(std::string& error);
    /// Keeps the window's place and size while it is neither fullscreen,
    /// maximised nor minimised (in memory; written at exit).
    void notePlacement();
    void writePlacement();
    void toggleFullscreen();
    /// The window's icon from the resource tree; a missing one is logged.
    void setIcon();
    /// Opens the audio device on a thread of its own: it can take a tenth of
    /// a second or more, and the first frame does not need it.
    void startOpeningAudio();
    /// Frame-loop thread: installs the device once it has opened (effects
    /// asked for until then are silent).
    void takeOpenedAudio();

    DesktopOptions options_;
    const KuriLaunch* launch_;
    engine::TraceFile traceFile_;
    engine::InstanceLock storeLock_;
    std::string placementPath_;
    WindowPlacement placement_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::sdl::WindowRenderer> renderer_;
    std::unique_ptr<DesktopInput> input_;
    engine::headless::LiveAutoplay* autoplay_ = nullptr;
    std::thread audioOpener_;
    std::atomic<bool> audioOpened_{false};
    std::mutex audioMutex_;
    std::unique_ptr<engine::sdl::MixerAudio> openedAudio_;
    std::string audioFailure_;
};

} // namespace kuri
