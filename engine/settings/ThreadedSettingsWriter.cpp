/*
 * Moves values from the frame loop to the file through a queue that holds one row per key.
 * submit() fills the queue and wakes the thread; run() takes the whole queue as a batch, writes it
 * with the mutex released, and records the outcome in done_ for poll() or flush() to collect. The
 * mutex guards the queue, done_ and the three flags, while file_ is used by the thread alone once
 * it has started.
 */
#include "engine/settings/ThreadedSettingsWriter.h"

#include <algorithm>

namespace engine {
namespace {

// Between attempts while flushing at exit: soon, but not in a busy loop.
constexpr std::chrono::milliseconds kHurriedRetry{20};

} // namespace

ThreadedSettingsWriter::ThreadedSettingsWriter(std::unique_ptr<SettingsFile> file)
    : file_(std::move(file)) {
    // Set before the thread starts, since afterwards file_ is no longer this thread's to touch.
    file_->setBusyTimeout(kBusyTimeoutMs);
    thread_ = std::thread([this] { run(); });
}

ThreadedSettingsWriter::~ThreadedSettingsWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ThreadedSettingsWriter::submit(const SettingsFile::Row& row) {
    {
        std::lock_guard lock(mutex_);
        queued_.insert_or_assign(row.key, row);
    }
    wake_.notify_all();
}

void ThreadedSettingsWriter::takeReport(SettingsWriteReport& report) {
    report.durable.insert(report.durable.end(), done_.durable.begin(), done_.durable.end());
    if (done_.failed) {
        report.failed = true;
        report.error = done_.error;
    }
    done_.clear();
}

void ThreadedSettingsWriter::poll(SettingsWriteReport& report) {
    std::lock_guard lock(mutex_);
    takeReport(report);
}

bool ThreadedSettingsWriter::flush(std::chrono::milliseconds limit, SettingsWriteReport& report) {
    std::unique_lock lock(mutex_);
    hurry_ = true;
    wake_.notify_all();
    // An empty queue is not enough: during a write the batch has left queued_ but is not yet
    // durable, and a failure would put it back.
    bool empty = settled_.wait_for(lock, limit, [this] { return queued_.empty() && !inFlight_; });
    hurry_ = false;
    takeReport(report);
    return empty;
}

void ThreadedSettingsWriter::run() {
    std::unique_lock lock(mutex_);
    std::chrono::milliseconds retry{0};
    std::vector<SettingsFile::Row> batch;
    for (;;) {
        if (retry.count() > 0) {
            // A flush that begins meanwhile cuts the wait short.
            const bool hurried = hurry_;
            // hurried is remembered so that the flag already set does not end this wait at once,
            // which would turn retries during a flush into a busy loop. New values do not end it
            // either.
            wake_.wait_for(lock, hurried ? kHurriedRetry : retry,
                           [this, hurried] { return stopping_ || (hurry_ && !hurried); });
        } else {
            wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        }
        if (stopping_) return;
        if (queued_.empty()) {
            retry = std::chrono::milliseconds{0};
            continue;
        }
        batch.clear();
        for (auto& [key, row] : queued_)
            batch.push_back(std::move(row));
        queued_.clear();
        inFlight_ = true;
        lock.unlock();
        std::string error;
        bool ok = file_->write(batch, error);
        lock.lock();
        inFlight_ = false;
        if (ok) {
            done_.durable.insert(done_.durable.end(), batch.begin(), batch.end());
            retry = std::chrono::milliseconds{0};
        } else {
            // A value written since is newer than the one that failed.
            for (auto& row : batch)
                queued_.try_emplace(row.key, std::move(row));
            done_.failed = true;
            done_.error = std::move(error);
            // Repeated failures wait 50, 100, 200, 400, 800 and then 1000 ms. A flush in progress
            // overrides this with 20 ms, and later doubling goes on from there.
            retry = retry.count() == 0 ? kFirstRetry : std::min(retry * 2, kLongestRetry);
            if (hurry_) retry = kHurriedRetry;
        }
        settled_.notify_all();
    }
}

} // namespace engine
