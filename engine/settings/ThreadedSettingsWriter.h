#pragma once

#include "engine/settings/SettingsWriter.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

/// Writes on a thread of its own, so a slow disk, a full one or another
/// process holding the file never holds up the frame loop: submit() and
/// poll() take a lock that the thread holds only to move values in or out.
/// Values waiting are written together, in one transaction. After a
/// failure the thread tries again, waiting longer each time up to
/// kLongestRetry; a value written meanwhile replaces the one that failed.
class ThreadedSettingsWriter : public SettingsWriter {
public:
    static constexpr std::chrono::milliseconds kFirstRetry{50};
    static constexpr std::chrono::milliseconds kLongestRetry{1000};
    /// How long one attempt waits for another process holding the file.
    static constexpr int kBusyTimeoutMs = 100;

    explicit ThreadedSettingsWriter(std::unique_ptr<SettingsFile> file);
    /// Stops the thread after the attempt in flight; values still queued are
    /// dropped (flush() first).
    ~ThreadedSettingsWriter() override;

    void submit(const SettingsFile::Row& row) override;
    void poll(SettingsWriteReport& report) override;
    bool flush(std::chrono::milliseconds limit, SettingsWriteReport& report) override;

private:
    void run();
    void takeReport(SettingsWriteReport& report);

    std::unique_ptr<SettingsFile> file_; // the thread's alone
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::map<std::string, SettingsFile::Row, std::less<>> queued_;
    SettingsWriteReport done_;
    bool inFlight_ = false;
    bool hurry_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace engine
