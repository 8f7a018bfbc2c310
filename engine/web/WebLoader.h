#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// Runs the web view's slow work (fetching, parsing, decoding) on a few
/// threads it owns, never on the frame-loop thread, and hands the results to
/// the frame-loop thread through MainThreadQueue. Its threads never outlive
/// it: shutdown() (and the end of the program) cancels what runs and joins
/// them, and the queue they post to outlives the loader.
class WebLoader {
public:
    static WebLoader& instance();

    /// Work for a loader thread. It may block; it should give up early once
    /// `cancelled` is true. What it returns (may be empty) runs on the
    /// frame-loop thread at the next frame. The job is destroyed on its
    /// loader thread, so it reaches nodes through weak handles only.
    using Job = std::function<std::function<void()>(const std::atomic<bool>& cancelled)>;

    /// Set to cancel the jobs submitted with it: a queued one then runs as
    /// cancelled when its turn comes, a running one is told to give up.
    using CancelToken = std::shared_ptr<std::atomic<bool>>;
    static CancelToken makeToken() { return std::make_shared<std::atomic<bool>>(false); }

    /// Frame-loop thread only. Queues `job`; jobs start in the order given,
    /// at most kMaxThreads at once. Counted as pending work (MainThreadQueue's
    /// protocol) until its result has been posted. `token` (optional) is
    /// what `cancelled` reads, besides shutdown().
    void submit(Job job, CancelToken token = nullptr);

    /// Frame-loop thread only. Cancels the running jobs (a fetch stops within
    /// about a second), runs the queued ones as cancelled, lets every job
    /// post its result and waits for all loader threads to end. A later
    /// submit starts threads afresh.
    void shutdown();

    /// Loader threads alive (tests).
    size_t threadCount() const;

    static constexpr size_t kMaxThreads = 4;

private:
    WebLoader();
    ~WebLoader();
    struct Entry {
        Job job;
        CancelToken token;
    };
    void work();
    static void finish(Job& job, const std::atomic<bool>& cancelled);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Entry> jobs_;
    std::vector<CancelToken> running_; // what shutdown() sets
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

} // namespace engine
