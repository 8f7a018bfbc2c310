#pragma once

#include "apps/kuri/DesktopOptions.h"
#include "engine/platform/TraceFile.h"

#include <SDL.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {
class Application;
namespace sdl {
class MixerAudio;
class WindowRenderer;
} // namespace sdl
} // namespace engine

namespace kuri {

class DesktopInput;

/// The desktop game around an application: a resizable window showing the
/// 320 x 480 design letterboxed, mouse and touch fingers as touches,
/// minimise and restore as background and foreground, real sound, the
/// desktop host, and a frame loop of fixed 1/60 s steps.
///
/// Use: open(), then run(app). Everything is torn down by the destructor.
class DesktopGame {
public:
    explicit DesktopGame(DesktopOptions options);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    /// Opens the trace, the settings store, SDL, the window and its
    /// renderer, the view, text, sound and the host channel. Returns nothing
    /// to go on, or the exit status to end with, the reason in `error`: 2
    /// when the trace file cannot be created, 1 when there is no display to
    /// show a window on or SDL fails.
    std::optional<int> open(std::string& error);
    /// Launches `app` and runs frames until the window is closed, Escape is
    /// pressed or --quit-after-frames is reached, then ends the running
    /// scene. Returns the exit status: 0, or 1 when the application refused
    /// to start.
    int run(engine::Application& app);

private:
    /// The window's size in its coordinates and in pixels, to the view and
    /// the input.
    void updateWindowSize();
    /// The first window size: the design at 2x, shrunk to fit the desktop.
    static void initialWindowSize(int& width, int& height);
    /// Opens the audio device on a thread of its own: it can take a tenth of
    /// a second or more, and the first frame does not need it.
    void startOpeningAudio();
    /// Frame-loop thread: installs the device once it has opened (effects
    /// asked for until then are silent).
    void takeOpenedAudio();

    DesktopOptions options_;
    engine::TraceFile traceFile_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::sdl::WindowRenderer> renderer_;
    std::unique_ptr<DesktopInput> input_;
    std::thread audioOpener_;
    std::atomic<bool> audioOpened_{false};
    std::mutex audioMutex_;
    std::unique_ptr<engine::sdl::MixerAudio> openedAudio_;
    std::string audioFailure_;
};

} // namespace kuri
