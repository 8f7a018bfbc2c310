/*
 * Collects setting rows by key and writes them in batches from poll() or flush(). A written row
 * goes to durable_, directly or by way of syncing_ while a sync step is outstanding, and
 * pollLocked() then moves it into the caller's report. Rows that fail either step return to
 * queued_ for another try.
 */
#include "engine/settings/FrameSettingsWriter.h"

#include <algorithm>
#include <thread>

namespace engine {

FrameSettingsWriter::FrameSettingsWriter(std::unique_ptr<SettingsFile> file)
    : file_(std::move(file)) {
    // Waiting on another process would hold up the frame.
    file_->setBusyTimeout(0);
}

void FrameSettingsWriter::submit(const SettingsFile::Row& row) {
    std::lock_guard lock(mutex_);
    // A later row replaces a waiting one with the same key, so only the newest value is written.
    queued_.insert_or_assign(row.key, row);
}

void FrameSettingsWriter::attempt(SettingsWriteReport& report) {
    // One batch syncs at a time; rows submitted meanwhile stay queued until synced() empties
    // syncing_.
    if (queued_.empty() || !syncing_.empty()) return;
    batch_.clear();
    for (auto& [key, row] : queued_)
        batch_.push_back(std::move(row));
    queued_.clear();
    std::string error;
    if (file_->write(batch_, error)) {
        retryFrames_ = 0;
        if (!sync_) {
            durable_.insert(durable_.end(), batch_.begin(), batch_.end());
            return;
        }
        // Filled before sync_ is called, because the step may answer within the call and synced()
        // reads these rows.
        syncing_ = batch_;
        inAttempt_ = true;
        sync_([this](bool durable) { synced(durable); });
        inAttempt_ = false;
        return;
    }
    for (auto& row : batch_)
        queued_.try_emplace(row.key, std::move(row));
    report.failed = true;
    report.error = std::move(error);
    // Waits grow 6, 12, 24, 48, then stay at 60. After the first failure six polls only count down
    // and the seventh tries again.
    retryFrames_ =
        retryFrames_ == 0 ? kFirstRetryFrames : std::min(retryFrames_ * 2, kLongestRetryFrames);
    waitFrames_ = retryFrames_;
}

void FrameSettingsWriter::synced(bool durable) {
    // From the sync step, called within attempt() or on a later frame.
    std::unique_lock lock(mutex_, std::defer_lock);
    if (!inAttempt_) lock.lock();
    if (durable) {
        durable_.insert(durable_.end(), syncing_.begin(), syncing_.end());
    } else {
        // Written but not kept: written again, unless a newer value waits.
        for (auto& row : syncing_)
            queued_.try_emplace(row.key, std::move(row));
        // There is no report at hand here, so the flag is kept for pollLocked() to pass on.
        syncFailed_ = true;
    }
    syncing_.clear();
}

void FrameSettingsWriter::poll(SettingsWriteReport& report) {
    std::lock_guard lock(mutex_);
    pollLocked(report);
}

void FrameSettingsWriter::pollLocked(SettingsWriteReport& report) {
    if (waitFrames_ > 0)
        --waitFrames_;
    else
        attempt(report);
    if (!durable_.empty()) {
        report.durable.insert(report.durable.end(), durable_.begin(), durable_.end());
        durable_.clear();
    }
    if (syncFailed_) {
        report.failed = true;
        report.error = "the file system did not keep a write";
        syncFailed_ = false;
    }
}

bool FrameSettingsWriter::flush(std::chrono::milliseconds limit, SettingsWriteReport& report) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        {
            std::unique_lock lock(mutex_, std::defer_lock);
            if (!lock.try_lock_until(deadline)) return false;
            // Cleared in each round, so failing writes are retried about every 20 ms.
            waitFrames_ = 0;
            pollLocked(report);
            if (queued_.empty() && syncing_.empty()) return true;
        }
        // Checked after the attempt, so a limit of 0 still gets one try if the mutex can be had.
        // The lock is already dropped here, which lets submit() or a sync answer in during the
        // sleep.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace engine
