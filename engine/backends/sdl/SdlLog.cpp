/*
 * Takes over SDL's log output: lines from the frame-loop thread are written at once, those from
 * other threads are queued for it.
 */
#include "engine/backends/sdl/SdlLog.h"

#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"

#include <SDL.h>
#include <string>
#include <thread>

namespace engine::sdl {
namespace {

std::thread::id gFrameThread;

void write(void*, int, SDL_LogPriority priority, const char* message) {
    std::string text = message ? message : "";
    // Captures a copy of the text, since SDL's message buffer need not outlive this callback.
    auto line = [priority, text] {
        if (priority >= SDL_LOG_PRIORITY_WARN)
            logWarning("sdl", "%s", text.c_str());
        else
            logTag("sdl", "%s", text.c_str());
    };
    if (std::this_thread::get_id() == gFrameThread)
        line();
    else
        MainThreadQueue::instance().post(line);
}

} // namespace

void SdlLog::routeToLog() {
    // Set before the callback is installed, because write compares against it.
    gFrameThread = std::this_thread::get_id();
    SDL_LogSetOutputFunction(&write, nullptr);
}

} // namespace engine::sdl
