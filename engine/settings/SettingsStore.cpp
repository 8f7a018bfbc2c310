/*
 * Keeps typed values in a map in front of one SettingsFile. Opening a file loads its rows into the
 * map, and the getters answer from the map alone. Both setters trace the call and pass through
 * write(), which drops unchanged values, sends the rest to the file if there is one, and then
 * updates the map. The process-wide store sits in one function-local static that shared() and
 * openShared() both fill.
 */
#include "engine/settings/SettingsStore.h"

#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace engine {

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const std::string& path) {
    open(path);
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::open(const std::string& path) {
    // The old file is closed before the next is opened, so reopening the same path never holds it
    // twice, and clearing the map keeps the former file's keys out of the new one.
    file_.reset();
    values_.clear();
    path_.clear();
    std::vector<SettingsFile::Row> rows;
    file_ = SettingsFile::open(path, rows);
    // Rows can arrive without a file, as from a read-only store; they are still loaded below,
    // while path_ stays empty.
    if (file_) path_ = path;
    for (auto& row : rows)
        values_.insert_or_assign(std::move(row.key), Entry{row.type, row.value, true});
}

void SettingsStore::openInMemory() {
    file_.reset();
    values_.clear();
    path_.clear();
}

const SettingsStore::Entry* SettingsStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool SettingsStore::getBool(std::string_view key, bool fallback) const {
    const Entry* e = find(key);
    return e && e->type == SettingType::Bool ? e->value != 0 : fallback;
}

int32_t SettingsStore::getInt(std::string_view key, int32_t fallback) const {
    const Entry* e = find(key);
    return e && e->type == SettingType::Int ? e->value : fallback;
}

void SettingsStore::setBool(std::string_view key, bool value) {
    trace::store(key, value);
    write(key, SettingType::Bool, value ? 1 : 0);
}

void SettingsStore::setInt(std::string_view key, int32_t value) {
    trace::store(key, value);
    write(key, SettingType::Int, value);
}

void SettingsStore::write(std::string_view key, SettingType type, int32_t value) {
    if (key.size() > kMaxKeyBytes) {
        logTag("settings", "refused a key of %zu bytes (at most %zu)", key.size(), kMaxKeyBytes);
        return;
    }
    auto it = values_.find(key);
    // A value whose last write failed is not durable, so setting it again retries the file instead
    // of returning here.
    if (it != values_.end() && it->second.durable && it->second.type == type &&
        it->second.value == value)
        return;
    // Without a file every write counts as durable. When the file write fails, the map still takes
    // the new value, so reads in this run see it.
    bool durable = !file_ || file_->write(key, type, value);
    if (it != values_.end())
        it->second = Entry{type, value, durable};
    else
        values_.emplace(std::string(key), Entry{type, value, durable});
}

std::string SettingsStore::defaultPath() {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // An unset or empty HOME falls back to the user database, which may have no entry for this
        // user.
        if (!home || !*home) {
            const passwd* user = ::getpwuid(::getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || !*home) return {};
        base = std::string(home) + "/.local/share";
    }
    return base + "/kuri/settings.sqlite";
}

namespace {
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

SettingsStore& SettingsStore::openShared(const std::string& path) {
    auto& store = sharedSlot();
    // Reopening in place keeps the object's address, so references handed out by shared() stay
    // valid.
    if (store)
        store->open(path);
    else
        store = std::make_unique<SettingsStore>(path);
    return *store;
}

} // namespace engine
