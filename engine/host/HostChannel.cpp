/*
 * Keeps the one channel and the one answer handler for the whole process. Calls are made through
 * current(), while answers come in from any thread and are posted to the main-thread queue, so the
 * handler needs no lock.
 */
#include "engine/host/HostChannel.h"

#include "engine/host/RecordingHostChannel.h"
#include "engine/platform/MainThreadQueue.h"

#include <mutex>

namespace engine {
namespace {

std::unique_ptr<HostChannel>& slot() {
    // Never deleted, so host calls made during static destruction still find it.
    static auto* channel = new std::unique_ptr<HostChannel>();
    return *channel;
}

std::function<void(int)>& answerHandler() {
    static auto* handler = new std::function<void(int)>();
    return *handler;
}

} // namespace

HostChannel& HostChannel::current() {
    auto& channel = slot();
    // Built on demand, so after setCurrent(nullptr) the next call makes a fresh default.
    if (!channel) channel = std::make_unique<RecordingHostChannel>(nullptr);
    return *channel;
}

void HostChannel::setCurrent(std::unique_ptr<HostChannel> channel) {
    slot() = std::move(channel);
}

void HostChannel::deliverDialogAnswer(int result) {
    // The handler is read on the frame-loop thread, where it is also set.
    MainThreadQueue::instance().post([result] {
        if (auto& handler = answerHandler()) handler(result);
    });
}

void HostChannel::setDialogAnswerHandler(std::function<void(int)> handler) {
    answerHandler() = std::move(handler);
}

} // namespace engine
