#include "engine/platform/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

void MainThreadQueue::drain() {
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        running_.swap(queue_);
    }
    for (auto& work : running_)
        work();
    running_.clear();
}

void MainThreadQueue::beginPending() {
    std::lock_guard lock(mutex_);
    ++pending_;
}

void MainThreadQueue::endPending() {
    {
        std::lock_guard lock(mutex_);
        if (pending_ > 0) --pending_;
        if (pending_ > 0) return;
    }
    idle_.notify_all();
}

int MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return pending_ + static_cast<int>(queue_.size());
}

bool MainThreadQueue::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return pending_ == 0; });
}

void MainThreadQueue::reset() {
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
        pending_ = 0;
    }
    idle_.notify_all();
}

} // namespace engine
