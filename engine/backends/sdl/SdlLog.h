#pragma once

namespace engine::sdl {

/// SDL's own messages (SDL_Log and its libraries') as lines of the engine's
/// log, under the tag "sdl", instead of on standard error.
class SdlLog {
public:
    /// Routes them from now on. Call it on the frame-loop thread: lines that
    /// SDL writes on other threads (audio, loaders) reach the log on that
    /// thread's next frame.
    static void routeToLog();
};

} // namespace engine::sdl
