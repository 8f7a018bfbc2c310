#pragma once

#include "engine/settings/SettingsFile.h"
#include "engine/settings/SettingsWriter.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FrameSettingsWriter;

/// Where a store on a file does its writing (see SettingsWriter).
enum class SettingsWrites {
    /// Within poll(), on the frame-loop thread (kuri-sim, the browser, tests).
    OnFrames,
    /// On a thread of the store's own (the desktop game).
    OnThread,
};

/// The persistent key-value store of booleans and 32-bit integers that the
/// game remembers between runs. Frame-loop thread only.
///
/// Every value is held in memory after opening, so reads never touch the
/// disk. A write changes the memory copy at once and queues the value for
/// the file; no call waits on the disk longer than a frame, and a value that
/// cannot be written is tried again until it is durable or the program ends.
/// poll(), once a frame, reports each value that became durable: a
/// "durable" trace event and the durable listener, the one place where a
/// value is known to be kept. Writing the value a key already holds costs
/// no disk access.
///
/// Opening never fails: a damaged or foreign file is set aside and replaced
/// (its readable rows kept), a read-only file's or a newer version's values
/// are used in memory only, and if no file can be used at all the values
/// live in memory only (said on standard error; see SettingsFile::open).
///
/// A key holds the type of its last write; reading it as the other type
/// answers the default, as for an absent key. Keys longer than kMaxKeyBytes
/// are refused (see canHold).
///
/// The game uses this class only. A backend may reach FrameSettingsWriter
/// (frameWriter(), to add its file system's sync step); the writers'
/// interface, the threaded writer, SettingsFile and InstanceLock are the
/// store's and the programs' own.
class SettingsStore {
public:
    static constexpr size_t kMaxKeyBytes = 1024;

    /// A store on the file at `path` (created with its directories if
    /// missing).
    explicit SettingsStore(const std::string& path,
                           SettingsWrites writes = SettingsWrites::OnFrames);
    /// A store that lives in memory only and starts empty.
    SettingsStore();
    /// Waits up to a second for values on their way, unless a flush()
    /// since the last write already gave up; what is left is dropped.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Closes the current file (as the destructor does) and continues on
    /// the file at `path`, with its values.
    void open(const std::string& path, SettingsWrites writes = SettingsWrites::OnFrames);
    /// Closes the current file and continues in memory only, empty.
    void openInMemory();

    /// The file in use, empty when in memory only.
    const std::string& path() const { return path_; }
    /// Whether writes reach a file.
    bool isPersistent() const { return writer_ != nullptr; }

    /// Whether `key` can be stored.
    static bool canHold(std::string_view key) { return key.size() <= kMaxKeyBytes; }

    /// The boolean stored under `key`, or `fallback`.
    bool getBool(std::string_view key, bool fallback) const;
    /// The integer stored under `key`, or `fallback`.
    int32_t getInt(std::string_view key, int32_t fallback) const;
    /// Stores a boolean (a "store" trace event) and queues it for the file.
    /// False, with nothing stored and a log line, when !canHold(key).
    bool setBool(std::string_view key, bool value);
    /// Stores an integer; as setBool.
    bool setInt(std::string_view key, int32_t value);

    /// Once a frame, frame-loop thread: lets the writer work and reports
    /// what became durable. True once a run, on the first failed write:
    /// the player should be told on screen that progress cannot be saved
    /// (the store has logged it and said it on standard error).
    bool poll();
    /// Writes what is queued, waiting at most `limit` (at exit). True when
    /// every value written is durable.
    bool flush(std::chrono::milliseconds limit);
    /// Keys whose latest value is not durable, in key order.
    std::vector<std::string> unsavedKeys() const;
    /// Whether every key's latest value is durable (nothing left for
    /// poll() to do).
    bool isSettled() const;

    /// Hears every value that became durable, on the frame-loop thread.
    using DurableListener =
        std::function<void(std::string_view key, SettingType type, int32_t value)>;
    void setDurableListener(DurableListener listener) { durableListener_ = std::move(listener); }
    /// The writer when it writes on frames, for a backend's sync step
    /// (FrameSettingsWriter::setSync); nullptr otherwise.
    FrameSettingsWriter* frameWriter() const { return frameWriter_; }

    /// $XDG_DATA_HOME/kuri/settings.sqlite, or ~/.local/share/kuri/... when
    /// that is unset or not absolute; empty when there is no home directory.
    static std::string defaultPath();
    /// The process-wide store, opened at defaultPath() on first use unless
    /// openShared chose a file first.
    static SettingsStore& shared();
    /// (Re)opens the process-wide store on `path` (the programs' --store);
    /// the object stays the same, so references to it remain valid.
    static SettingsStore& openShared(const std::string& path,
                                     SettingsWrites writes = SettingsWrites::OnFrames);
    /// poll() of the process-wide store when there is one (the director's
    /// frame calls it); false otherwise.
    static bool pollShared();
    /// isSettled() of the process-wide store; true when there is none.
    static bool sharedIsSettled();
    /// flush() of the process-wide store when there is one (the programs'
    /// exit); the keys never saved go to `unsaved`. True when none.
    static bool flushShared(std::chrono::milliseconds limit, std::vector<std::string>& unsaved);
    /// A program's last resort before it exits, from any thread while the
    /// frame loop is stuck: the process-wide store's writer writes what it
    /// holds (every value stored), for at most `limit`; nothing else of the
    /// store is touched. True when all of it was written.
    static bool flushSharedFromAnyThread(std::chrono::milliseconds limit);
    /// Closes the process-wide store, if there is one, and continues it in
    /// memory (a program's exit, before it gives up the store's lock).
    static void closeShared();
    /// How long the programs wait at exit for values on their way.
    static constexpr std::chrono::milliseconds kExitWait{700};
    /// The same when a signal asked for the end, which must come within a
    /// second whatever else the program does then.
    static constexpr std::chrono::milliseconds kQuitWait{300};
    /// "N value(s) were never saved: key, ..." for a program's last word.
    static std::string describeUnsaved(const std::vector<std::string>& keys);

private:
    struct Entry {
        SettingType type;
        int32_t value;
        bool durable; // false until its latest value is on disk
    };

    const Entry* find(std::string_view key) const;
    bool write(std::string_view key, SettingType type, int32_t value);
    void take(SettingsWriteReport& report);
    void close();

    std::unique_ptr<SettingsWriter> writer_;
    FrameSettingsWriter* frameWriter_ = nullptr;
    std::string path_;
    std::map<std::string, Entry, std::less<>> values_;
    SettingsWriteReport report_;
    DurableListener durableListener_;
    bool failing_ = false;
    bool toldUnsaved_ = false;
    bool gaveUp_ = false; // the last flush left values unsaved, none written since
};

} // namespace engine
