#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Hands work from any thread to the frame-loop thread. Work posted before a
/// frame's drain runs in that drain, in posting order.
///
/// Asynchronous producers (a web load, a dialog answer) follow one protocol
/// so that the simulator can deliver their results on the frame after the
/// request, whatever the thread timing: call beginPending() on the frame-loop
/// thread when the work starts; on the worker, post() the result and only
/// then call endPending().
class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    /// Safe from any thread.
    void post(std::function<void()> work);

    /// Frame-loop thread only: runs the work posted before the last cut(),
    /// or, when there was no cut since the last drain, everything posted so
    /// far. Work posted by the work itself waits for the next drain.
    void drain() {
        // Only this thread takes work out, so what was first at the cut is
        // first still, and a count of none needs no lock: work posted after
        // the count was read is work posted after this drain began.
        size_t n = cut_ ? cutSize_ : size_.load(std::memory_order_acquire);
        cut_ = false;
        if (n != 0) run(n);
    }
    /// Frame-loop thread only: what has been posted so far is what the next
    /// drain runs. The director cuts at the start of a frame, before input,
    /// so work that the frame's input starts never lands in that frame's
    /// drain, however fast its thread: it always arrives on a later frame.
    void cut() {
        cutSize_ = size_.load(std::memory_order_acquire);
        cut_ = true;
    }

    /// Counts one piece of asynchronous work that will post a result later.
    void beginPending();
    /// Ends one piece of counted work (after its result was posted); safe
    /// from any thread.
    void endPending();
    /// Counted work still running plus work queued for the next drain.
    int pending() const;

    /// Blocks until no counted work is running (every result has been
    /// posted), or until `timeout` has passed. False on timeout.
    bool waitUntilIdle(std::chrono::milliseconds timeout);
    /// From now on waitUntilIdle() answers at once (the program is asked to
    /// quit: nothing is worth waiting for). Safe from any thread; reset()
    /// leaves it.
    void interrupt();

    /// Drops queued work and the pending count (tests; frame-loop thread).
    void reset();

private:
    /// Runs the first `n` pieces of work (there are at least `n`).
    void run(size_t n);

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> running_;
    int pending_ = 0;
    bool interrupted_ = false;
    // queue_.size(), stored under the mutex: cut() and an empty drain() read
    // it without taking the lock, which is most frames.
    std::atomic<size_t> size_{0};
    // Work of queue_ that the next drain runs, when a cut was made; the
    // frame-loop thread's own.
    size_t cutSize_ = 0;
    bool cut_ = false;
};

} // namespace engine
