/*
 * Keeps every setting in a map in memory and passes changed values to a writer that owns the file.
 * write() marks an entry as not durable and submits it; poll() and flush() collect the writer's
 * report, and take() marks an entry durable once a reported row matches what the map holds. The
 * map therefore answers reads and also records what is still unsaved. Without a writer the store
 * works in memory alone and new entries count as durable at once. The static functions at the end
 * do the same for one process-wide store, with a mutex around reopening, closing and the flush
 * from another thread.
 */
#include "engine/settings/SettingsStore.h"

#include "engine/base/QuotedInput.h"
#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"
#include "engine/settings/FrameSettingsWriter.h"
#include "engine/settings/ThreadedSettingsWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

// How long closing a store waits for values still on their way.
constexpr std::chrono::milliseconds kCloseWait{1000};

// What the player must know: logged, and on standard error while log lines
// are not echoed there (kuri-sim).
void warn(const std::string& text) {
    logWarning("settings", "%s", text.c_str());
    if (!isLogEchoed())
        std::fprintf(stderr, "%s: settings: %s\n", program_invocation_short_name, text.c_str());
}

} // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const std::string& path, SettingsWrites writes) {
    open(path, writes);
}

SettingsStore::~SettingsStore() {
    close();
}

void SettingsStore::close() {
    // A flush that already gave up (the programs' exit) is not repeated.
    if (writer_ && !gaveUp_ && !flush(kCloseWait))
        logWarning("settings", "%s: closed with %zu value(s) not saved", path_.c_str(),
                   unsavedKeys().size());
    // frameWriter_ points into the object that writer_ owns, so it is cleared before that object
    // is destroyed. toldUnsaved_ and the durable listener are left alone and carry over to the
    // next file.
    frameWriter_ = nullptr;
    writer_.reset();
    values_.clear();
    path_.clear();
    failing_ = false;
    gaveUp_ = false;
}

void SettingsStore::open(const std::string& path, SettingsWrites writes) {
    // Closing first gives the old file's values their last wait and empties the map, so rows of
    // two files never mix.
    close();
    std::vector<SettingsFile::Row> rows;
    std::unique_ptr<SettingsFile> file = SettingsFile::open(path, rows);
    if (file) {
        path_ = path;
        if (writes == SettingsWrites::OnThread) {
            writer_ = std::make_unique<ThreadedSettingsWriter>(std::move(file));
        } else {
            // The plain pointer is taken here because writer_ knows the object only by its base
            // interface.
            auto frames = std::make_unique<FrameSettingsWriter>(std::move(file));
            frameWriter_ = frames.get();
            writer_ = std::move(frames);
        }
    }
    // Rows are loaded even when no file came back: their values then serve in memory, with path_
    // empty and writer_ null. They start as durable, so a freshly opened store is settled.
    for (auto& row : rows)
        values_.insert_or_assign(std::move(row.key), Entry{row.type, row.value, true});
}

void SettingsStore::openInMemory() {
    close();
}

const SettingsStore::Entry* SettingsStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool SettingsStore::getBool(std::string_view key, bool fallback) const {
    const Entry* e = find(key);
    // The type must match too: a key last set as the integer 1 gives the fallback here, not true.
    return e && e->type == SettingType::Bool ? e->value != 0 : fallback;
}

int32_t SettingsStore::getInt(std::string_view key, int32_t fallback) const {
    const Entry* e = find(key);
    return e && e->type == SettingType::Int ? e->value : fallback;
}

bool SettingsStore::setBool(std::string_view key, bool value) {
    // Traced before write() compares values, so storing a value the key already holds still leaves
    // an event, while a refused key leaves none.
    if (canHold(key)) trace::store(key, value);
    return write(key, SettingType::Bool, value ? 1 : 0);
}

bool SettingsStore::setInt(std::string_view key, int32_t value) {
    if (canHold(key)) trace::store(key, value);
    return write(key, SettingType::Int, value);
}

bool SettingsStore::write(std::string_view key, SettingType type, int32_t value) {
    if (!canHold(key)) {
        logTag("settings", "refused a key of %zu bytes (at most %zu)", key.size(), kMaxKeyBytes);
        return false;
    }
    // The type is part of the comparison: setInt(key, 1) after setBool(key, true) replaces the
    // entry and is submitted, although both hold 1.
    auto it = values_.find(key);
    // The same value, kept or on its way: nothing to do.
    if (it != values_.end() && it->second.type == type && it->second.value == value) return true;
    const bool durable = writer_ == nullptr; // in memory only, as the player was told
    if (it != values_.end())
        it->second = Entry{type, value, durable};
    else
        it = values_.emplace(std::string(key), Entry{type, value, durable}).first;
    if (writer_) writer_->submit(SettingsFile::Row{it->first, type, value});
    // A new value earns a wait of its own, so close() will flush again even if an earlier flush
    // gave up.
    gaveUp_ = false;
    return true;
}

void SettingsStore::take(SettingsWriteReport& report) {
    for (const SettingsFile::Row& row : report.durable) {
        if (row.type == SettingType::Bool)
            trace::durable(row.key, row.value != 0);
        else
            trace::durable(row.key, row.value);
        // A report can lag behind the map. If a key was set to 1 and then to 2 before the row with
        // 1 is reported, the entry holding 2 does not match and stays unsaved until its own row
        // arrives; the listener still hears of the 1.
        auto it = values_.find(row.key);
        if (it != values_.end() && it->second.type == row.type && it->second.value == row.value)
            it->second.durable = true;
        if (durableListener_) durableListener_(row.key, row.type, row.value);
    }
    // Recovery is logged once for each run of failures, and only for a report with durable rows
    // and no failure. A report with both keeps failing_ set.
    if (!report.durable.empty() && !report.failed && failing_) {
        failing_ = false;
        logWarning("settings", "%s: progress is saved again", path_.c_str());
    }
    if (report.failed) failing_ = true;
}

bool SettingsStore::poll() {
    if (!writer_) return false;
    // The writer adds to the report, so last frame's rows must go first or take() would handle
    // them twice.
    report_.clear();
    writer_->poll(report_);
    take(report_);
    if (!report_.failed || toldUnsaved_) return false;
    toldUnsaved_ = true;
    warn(path_ + ": progress cannot be saved (" + report_.error + "); the game keeps trying");
    return true;
}

bool SettingsStore::flush(std::chrono::milliseconds limit) {
    if (!writer_) return true;
    report_.clear();
    writer_->flush(limit, report_);
    take(report_);
    // The entries decide the result, not the writer's return value, so take() has to run before
    // this.
    gaveUp_ = !unsavedKeys().empty();
    return !gaveUp_;
}

std::vector<std::string> SettingsStore::unsavedKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : values_)
        if (!entry.durable) keys.push_back(key);
    return keys;
}

bool SettingsStore::isSettled() const {
    return std::all_of(values_.begin(), values_.end(),
                       [](const auto& kv) { return kv.second.durable; });
}

namespace {
// Held while the process-wide store is (re)opened or closed, so that a last
// resort from another thread never flushes a writer that is going away.
std::timed_mutex gSharedChange;

// The slot is built on the first call, so it does not depend on the initialisation order of other
// statics.
std::unique_ptr<SettingsStore>& sharedSlot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}
} // namespace

SettingsStore& SettingsStore::shared() {
    auto& store = sharedSlot();
    if (!store) store = std::make_unique<SettingsStore>(defaultPath());
    return *store;
}

SettingsStore& SettingsStore::openShared(const std::string& path, SettingsWrites writes) {
    std::lock_guard lock(gSharedChange);
    auto& store = sharedSlot();
    if (store)
        store->open(path, writes);
    else
        store = std::make_unique<SettingsStore>(path, writes);
    return *store;
}

bool SettingsStore::flushShared(std::chrono::milliseconds limit,
                                std::vector<std::string>& unsaved) {
    unsaved.clear();
    auto& store = sharedSlot();
    if (!store || store->flush(limit)) return true;
    unsaved = store->unsavedKeys();
    return false;
}

// Ten keys give the count, the first eight names and then ", ..."; exactly eight give no dots, and
// an empty list gives the count alone.
std::string SettingsStore::describeUnsaved(const std::vector<std::string>& keys) {
    constexpr size_t kNamed = 8;
    std::string text = std::to_string(keys.size()) + " value(s) were never saved";
    for (size_t i = 0; i < keys.size() && i < kNamed; ++i)
        text += (i == 0 ? ": " : ", ") + quotedInput(keys[i], 40);
    if (keys.size() > kNamed) text += ", ...";
    return text;
}

bool SettingsStore::flushSharedFromAnyThread(std::chrono::milliseconds limit) {
    // A store being closed is flushed by its closing.
    std::unique_lock lock(gSharedChange, std::defer_lock);
    // The mutex may be held through a close that waits up to kCloseWait, so a caller with a limit
    // of 300 ms gets false after that time instead of hanging.
    if (!lock.try_lock_for(limit)) return false;
    auto& store = sharedSlot();
    if (!store || !store->writer_) return true;
    SettingsWriteReport ignored; // the frame loop's to report, were it to run again
    // Calls the writer directly, because the store's own flush() would also change values_ and
    // report_, which belong to the frame-loop thread.
    return store->writer_->flush(limit, ignored);
}

void SettingsStore::closeShared() {
    std::lock_guard lock(gSharedChange);
    // The object is kept and only switched to memory, so references handed out by shared() stay
    // valid.
    if (auto& store = sharedSlot()) store->openInMemory();
}

bool SettingsStore::pollShared() {
    auto& store = sharedSlot();
    return store && store->poll();
}

bool SettingsStore::sharedIsSettled() {
    auto& store = sharedSlot();
    return !store || store->isSettled();
}

} // namespace engine
