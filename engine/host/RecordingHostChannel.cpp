#include "engine/host/RecordingHostChannel.h"

#include "engine/platform/MainThreadQueue.h"

#include <thread>

namespace engine {

RecordingHostChannel::RecordingHostChannel(std::unique_ptr<HostChannel> inner)
    : inner_(std::move(inner)) {}

void RecordingHostChannel::callStatic(std::string_view className, std::string_view method,
                                      std::string_view signature,
                                      const std::vector<HostArg>& args) {
    trace::host(method, signature, args);
    if (method == "alertShow") dialogOpen_ = true;
    if (inner_) inner_->callStatic(className, method, signature, args);
}

bool RecordingHostChannel::answerDialog(int button) {
    if (!dialogOpen_) return false;
    dialogOpen_ = false;
    // The answer comes from a thread of its own; joining keeps the moment it
    // is queued deterministic (it is delivered at the next frame).
    std::thread host([button] { HostChannel::deliverDialogAnswer(button); });
    host.join();
    return true;
}

} // namespace engine
