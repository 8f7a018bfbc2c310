#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Hands work from any thread to the frame-loop thread. Work posted before a
/// frame's drain runs in that drain, in posting order.
class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    /// Safe from any thread.
    void post(std::function<void()> work);

    /// Frame-loop thread only: runs everything posted so far. Work posted by
    /// the work itself waits for the next drain.
    void drain();

    /// Asynchronous work that will post a result later (a web load, a dialog
    /// answer) is counted here so the simulator can wait for it.
    void beginPending();
    void endPending();
    int pending() const;

    /// Drops queued work and the pending count (tests).
    void reset();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> running_;
    int pending_ = 0;
};

} // namespace engine
