#pragma once

#include "engine/settings/SettingsFile.h"

#include <chrono>
#include <string>
#include <vector>

namespace engine {

/// What a writer has to tell its store since the store last asked.
struct SettingsWriteReport {
    /// Values now on disk, in the order they got there.
    std::vector<SettingsFile::Row> durable;
    /// An attempt failed since the last report; `error` says why (the last).
    bool failed = false;
    std::string error;

    /// Empties the report, keeping its room for the next one.
    void clear() {
        durable.clear();
        failed = false;
        error.clear();
    }
};

/// Takes a store's values to its file. A value is queued when written and
/// stays queued, tried again after each failure, until it is durable; only
/// the latest value of a key is kept. The store calls every member from the
/// frame-loop thread, and none of them waits on the disk except flush().
/// flush() is also safe from another thread while the frame loop is stuck
/// (a program's last resort before it exits), and then too gives up at its
/// limit.
///
/// Implementations: ThreadedSettingsWriter writes on a thread of its own;
/// FrameSettingsWriter writes within poll(), for a program whose frame loop
/// is the only thread (the browser).
class SettingsWriter {
public:
    virtual ~SettingsWriter() = default;

    /// Queues `row`, replacing a queued value of the same key.
    virtual void submit(const SettingsFile::Row& row) = 0;
    /// Once a frame: does the frame's share of the writing (if the writer
    /// writes on the caller's thread) and adds what happened since the last
    /// call to `report`.
    virtual void poll(SettingsWriteReport& report) = 0;
    /// Tries the queued values until they are all durable or `limit` has
    /// passed (at exit), adding what happened to `report`. True when nothing
    /// is left queued.
    virtual bool flush(std::chrono::milliseconds limit, SettingsWriteReport& report) = 0;
};

} // namespace engine
