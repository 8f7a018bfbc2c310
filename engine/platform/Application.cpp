/*
 * Holds the process-wide application pointer, context attributes and frame interval sink; without
 * a sink, the last interval set waits for one.
 */
#include "engine/platform/Application.h"

#include <optional>

namespace engine {
namespace {
Application* gApp = nullptr;
GLContextAttrs gAttrs;
Application::FrameIntervalSink gSink = nullptr;
std::optional<double> gPendingInterval;
} // namespace

Application* Application::instance() {
    return gApp;
}
Application::Application() {
    gApp = this;
}
Application::~Application() {
    // A newer application may have taken the pointer over, and must keep it.
    if (gApp == this) gApp = nullptr;
}
void Application::setAnimationInterval(double seconds) {
    if (gSink) {
        gSink(seconds);
    } else {
        gPendingInterval = seconds;
    }
}
void Application::setFrameIntervalSink(FrameIntervalSink sink) {
    gSink = sink;
    if (gSink && gPendingInterval) gSink(*gPendingInterval);
    // Passing a null sink drops a waiting interval too, so a later sink does not get it.
    gPendingInterval.reset();
}
void Application::initGLContextAttrs() {}
void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    gAttrs = attrs;
}
GLContextAttrs Application::glContextAttrs() {
    return gAttrs;
}

} // namespace engine
