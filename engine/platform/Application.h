#pragma once

#include "engine/platform/PageRequest.h"

namespace engine {

/// Colour, depth and stencil bits asked for before the view exists.
struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

/// The application base the game specialises. Backends deliver the launch
/// and lifecycle callbacks on the frame-loop thread.
class Application {
public:
    /// The one application object, or nullptr before it exists.
    static Application* instance();

    virtual ~Application();
    /// Runs once when the engine has started; false aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    /// The player asked to go back (Escape in a window, a phone's back key,
    /// the browser's back gesture). Nothing happens by default.
    virtual BackAnswer applicationDidRequestBack() { return BackAnswer::Ignored; }
    /// The player asked to page or scroll. True when something turned or
    /// scrolled; nothing happens by default.
    virtual bool applicationDidRequestPage(const PageRequest&) { return false; }
    /// Sets the frame interval of the frame loop.
    virtual void setAnimationInterval(double seconds);
    /// Where frame intervals go: the frame loop installs itself here when it
    /// is made (an interval set before then reaches it at installation).
    using FrameIntervalSink = void (*)(double seconds);
    static void setFrameIntervalSink(FrameIntervalSink sink);
    /// Fills the context attributes asked for before the view is created.
    virtual void initGLContextAttrs();

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs glContextAttrs();

protected:
    Application();
};

} // namespace engine
