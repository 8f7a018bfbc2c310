#pragma once

#include "engine/settings/SettingsWriter.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace engine {

/// Writes within poll(), on the frame-loop thread: for a program without
/// other threads, and for runs whose trace must not depend on thread timing
/// (kuri-sim). A file held by another process fails at once instead of
/// waiting, and a failed attempt is tried again after kFirstRetryFrames
/// frames, twice as long each time up to kLongestRetryFrames.
///
/// Where reaching the file is not yet durable (a browser's file system,
/// which must be synchronised after a write), a sync step can be set: rows
/// written count as durable only when the step reports success.
class FrameSettingsWriter : public SettingsWriter {
public:
    static constexpr int kFirstRetryFrames = 6;
    static constexpr int kLongestRetryFrames = 60;

    /// Makes what reached the file durable, and calls `done` with whether it
    /// did, on the frame-loop thread (at once or on a later frame, while the
    /// writer lives). At most one runs at a time.
    using Sync = std::function<void(std::function<void(bool durable)> done)>;

    explicit FrameSettingsWriter(std::unique_ptr<SettingsFile> file);

    /// The sync step run after every successful write (none by default).
    void setSync(Sync sync) {
        std::lock_guard lock(mutex_);
        sync_ = std::move(sync);
    }

    void submit(const SettingsFile::Row& row) override;
    void poll(SettingsWriteReport& report) override;
    /// Tries at once, ignoring the retry wait; with a sync step set, only
    /// the step's answer ends it, so it may answer false within `limit`.
    bool flush(std::chrono::milliseconds limit, SettingsWriteReport& report) override;

private:
    void attempt(SettingsWriteReport& report);
    void pollLocked(SettingsWriteReport& report);
    void synced(bool durable);

    // Taken by every member: flush() may come from another thread.
    std::timed_mutex mutex_;
    std::unique_ptr<SettingsFile> file_;
    Sync sync_;
    std::map<std::string, SettingsFile::Row, std::less<>> queued_;
    std::vector<SettingsFile::Row> batch_;
    // Written, waiting for the sync step; then durable, for the next report.
    std::vector<SettingsFile::Row> syncing_;
    std::vector<SettingsFile::Row> durable_;
    bool syncFailed_ = false;
    bool inAttempt_ = false; // the sync step answering at once holds the lock already
    int waitFrames_ = 0;
    int retryFrames_ = 0;
};

} // namespace engine
