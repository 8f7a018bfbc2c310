/*
 * Carries work from posting threads to the frame-loop thread: post() appends under the mutex, and
 * run() moves the first pieces into running_ and calls them there. Each change of queue_ stores
 * its size before the mutex is released, which the lock-free readers depend on.
 */
#include "engine/platform/MainThreadQueue.h"

#include <cstddef>
#include <iterator>

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    size_.store(queue_.size(), std::memory_order_release);
}

void MainThreadQueue::run(size_t n) {
    {
        std::lock_guard lock(mutex_);
        // Taking everything is a swap with the empty running_, which reuses both buffers. With a
        // cut at 3 and 5 posted, 3 move out and 2 stay.
        if (n == queue_.size()) {
            running_.swap(queue_);
        } else {
            running_.assign(std::make_move_iterator(queue_.begin()),
                            std::make_move_iterator(queue_.begin() + static_cast<ptrdiff_t>(n)));
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<ptrdiff_t>(n));
        }
        size_.store(queue_.size(), std::memory_order_release);
    }
    // Runs unlocked, because the work may call post(), which takes the same non-recursive mutex.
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
        // A worker may end after reset() zeroed the count, which must not go negative.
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
    // An interrupt ends the wait, but the answer stays false while work is still counted.
    idle_.wait_for(lock, timeout, [this] { return pending_ == 0 || interrupted_; });
    return pending_ == 0;
}

void MainThreadQueue::interrupt() {
    {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    idle_.notify_all();
}

void MainThreadQueue::reset() {
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
        size_.store(0, std::memory_order_release);
        pending_ = 0;
        // A cut left standing would make the next drain() ask run() for work that is gone.
        cut_ = false;
    }
    idle_.notify_all();
}

} // namespace engine
