/*
 * Holds the current application and the requested context attributes in globals, and passes the
 * frame interval on to the director.
 */
#include "engine/platform/Application.h"

#include "engine/director/Director.h"

namespace engine {
namespace {
Application* gApp = nullptr;
GLContextAttrs gAttrs;
} // namespace

Application* Application::instance() {
    return gApp;
}
Application::Application() {
    gApp = this;
}
Application::~Application() {
    // A newer application may have taken the slot since; destroying this one must not unregister
    // it.
    if (gApp == this) gApp = nullptr;
}
void Application::setAnimationInterval(double seconds) {
    Director::instance().setAnimationInterval(seconds);
}
void Application::initGLContextAttrs() {}
void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    gAttrs = attrs;
}
GLContextAttrs Application::glContextAttrs() {
    return gAttrs;
}

} // namespace engine
