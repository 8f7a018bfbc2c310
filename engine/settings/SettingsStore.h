#pragma once

#include "engine/settings/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// The persistent key-value store of booleans and 32-bit integers that the
/// game remembers between runs. Frame-loop thread only.
///
/// Every value is held in memory after opening, so reads never touch the
/// disk; each write that changes a value is one durable commit (see
/// SettingsFile) before the call returns, and updates the memory copy.
/// Writing the value a key already holds costs no disk access. Opening
/// never fails: a damaged or foreign file is set aside and replaced (its
/// readable rows kept), a read-only file's values are used in memory only,
/// and if no file can be used at all the values live in memory only
/// (logged; see SettingsFile::open).
///
/// A key holds the type of its last write; reading it as the other type
/// answers the default, as for an absent key. Keys longer than kMaxKeyBytes
/// are refused with a log line (reads answer the default).
class SettingsStore {
public:
    static constexpr size_t kMaxKeyBytes = 1024;

    /// A store on the file at `path` (created with its directories if
    /// missing).
    explicit SettingsStore(const std::string& path);
    /// A store that lives in memory only and starts empty.
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Closes the current file and continues on the file at `path`, with
    /// its values.
    void open(const std::string& path);
    /// Closes the current file and continues in memory only, empty.
    void openInMemory();

    /// The file in use, empty when in memory only.
    const std::string& path() const { return path_; }
    /// Whether writes reach a file.
    bool isPersistent() const { return file_ != nullptr; }

    /// The boolean stored under `key`, or `fallback`.
    bool getBool(std::string_view key, bool fallback) const;
    /// The integer stored under `key`, or `fallback`.
    int32_t getInt(std::string_view key, int32_t fallback) const;
    /// Stores a boolean; durable when this returns. A "store" trace event.
    void setBool(std::string_view key, bool value);
    /// Stores an integer; durable when this returns. A "store" trace event.
    void setInt(std::string_view key, int32_t value);

    /// $XDG_DATA_HOME/kuri/settings.sqlite, or ~/.local/share/kuri/... when
    /// that is unset or not absolute; empty when there is no home directory.
    static std::string defaultPath();
    /// The process-wide store, opened at defaultPath() on first use unless
    /// openShared chose a file first.
    static SettingsStore& shared();
    /// (Re)opens the process-wide store on `path` (the programs' --store);
    /// the object stays the same, so references to it remain valid.
    static SettingsStore& openShared(const std::string& path);

private:
    struct Entry {
        SettingType type;
        int32_t value;
        bool durable; // false when its last write failed to reach the file
    };

    const Entry* find(std::string_view key) const;
    void write(std::string_view key, SettingType type, int32_t value);

    std::unique_ptr<SettingsFile> file_;
    std::string path_;
    std::map<std::string, Entry, std::less<>> values_;
};

} // namespace engine
