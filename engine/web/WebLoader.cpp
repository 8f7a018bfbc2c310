/*
 * Runs queued jobs on worker threads and posts what they return to MainThreadQueue. submit queues
 * a job and starts a thread when too few are waiting; work takes jobs from the front and passes
 * them to finish, which runs them and settles the pending count. mutex_ guards the state they
 * share and is released while a job runs.
 */
#include "engine/web/WebLoader.h"

#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/web/WebFetch.h"

#include <algorithm>
#include <system_error>

namespace engine {

WebLoader& WebLoader::instance() {
    static WebLoader loader;
    return loader;
}

WebLoader::WebLoader() {
    // Made first, the queue is destroyed after the loader, whose threads
    // post to it until they are joined.
    MainThreadQueue::instance();
    initWebFetch();
}

WebLoader::~WebLoader() {
    shutdown();
}

void WebLoader::finish(Job& job, const std::atomic<bool>& cancelled) {
    std::function<void()> result = job(cancelled);
    job = nullptr; // what it captured goes before the work is counted done
    auto& queue = MainThreadQueue::instance();
    if (result) queue.post(std::move(result));
    queue.endPending();
}

void WebLoader::submit(Job job, CancelToken token) {
    if (!job) return;
    if (!token) token = makeToken();
    // Counted before a worker can see the job; otherwise finish could call endPending first.
    MainThreadQueue::instance().beginPending();
    std::unique_lock lock(mutex_);
    jobs_.push_back({std::move(job), std::move(token)});
    // A woken worker stays counted in idle_ until it has the lock again, so the queue's length is
    // compared with it: three jobs queued and two idle threads start a third.
    if (jobs_.size() > idle_ && threads_.size() < kMaxThreads) {
        try {
            threads_.emplace_back([this] { work(); });
        } catch (const std::system_error& e) {
            if (threads_.empty()) {
                // Nobody would ever run it: it fails at once instead.
                Job orphan = std::move(jobs_.back().job);
                jobs_.pop_back();
                lock.unlock();
                logTag("web", "cannot start a loader thread: %s", e.what());
                static const std::atomic<bool> kCancelled{true};
                finish(orphan, kCancelled);
                return;
            }
        }
    }
    lock.unlock();
    wake_.notify_one();
}

void WebLoader::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty()) return; // stopping, and nothing left to cancel
        Entry entry = std::move(jobs_.front());
        jobs_.pop_front();
        if (stopping_) *entry.token = true;
        running_.push_back(entry.token);
        lock.unlock();
        finish(entry.job, *entry.token);
        lock.lock();
        // Jobs may share a token, so it can be listed twice; only one entry goes, and the other
        // job stays cancellable by shutdown.
        running_.erase(std::find(running_.begin(), running_.end(), entry.token));
    }
}

void WebLoader::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& token : running_)
            *token = true;
        for (auto& entry : jobs_)
            *entry.token = true;
        // Taken out so that the joins run without mutex_, which the workers need in order to end.
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (auto& t : threads)
        t.join();
    std::lock_guard lock(mutex_);
    // Cleared only after the joins: a worker that had not yet seen it set would go back to
    // waiting, and its join would not return.
    stopping_ = false;
}

size_t WebLoader::threadCount() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

} // namespace engine
