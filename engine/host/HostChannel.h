#pragma once

#include "engine/platform/Trace.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

/// A text or 32-bit integer argument of a host call.
using HostArg = trace::HostArg;

/// The one way to the host: static methods named by class, method name and
/// JNI signature, called with text and integer arguments. None returns a
/// value. Frame-loop thread only, except deliverDialogAnswer.
class HostChannel {
public:
    virtual ~HostChannel() = default;

    /// Calls the host's static method; a call that cannot be resolved (no
    /// such class or method) silently does nothing.
    virtual void callStatic(std::string_view className, std::string_view method,
                            std::string_view signature, const std::vector<HostArg>& args) = 0;

    /// The channel in use. Until one is installed, a recording channel that
    /// forwards nowhere.
    static HostChannel& current();
    /// Installs `channel` (nullptr restores the default).
    static void setCurrent(std::unique_ptr<HostChannel> channel);

    /// The host's answer to an open dialog, from any thread: it reaches the
    /// answer handler on the frame-loop thread at the next frame.
    static void deliverDialogAnswer(int result);
    /// Who hears dialog answers (the game's dialog bridge); empty drops them.
    static void setDialogAnswerHandler(std::function<void(int)> handler);
};

} // namespace engine
