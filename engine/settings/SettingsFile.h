#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The type a stored value was written with.
enum class SettingType { Bool, Int };

/// One settings database on disk (SQLite), used by the store's writers; not
/// part of the game's interface. One thread at a time.
///
/// File format: one table `settings (key TEXT PRIMARY KEY, type TEXT 'bool' or
/// 'int', value INTEGER)`, marked by PRAGMA application_id and user_version.
/// Journal: WAL with synchronous=FULL, so a write returns after one fsync of
/// the log (a rollback journal needs at least two per write and measured
/// several times slower). The log is folded back into the database when a file
/// is opened or closed; within a run only a write that takes the log past
/// kCheckpointPages (about a thousand writes) also does so, which bounds the
/// log's size at the cost of two more syncs on that one write. The file is
/// created at mode 0600 (SQLite gives its -wal and -shm files the database's
/// mode) and an existing file, once proved a store, is reset to 0600 (a
/// symbolic link's target never is). A store that a newer version of the
/// game wrote (our application id, a higher user_version) is left alone.
class SettingsFile {
public:
    static constexpr int kCheckpointPages = 1000;

    struct Row {
        std::string key;
        SettingType type;
        int32_t value;
    };

    /// Opens the store file at `path` and fills `rows` with its contents.
    /// A missing file (and missing directories) is created; "<path>.new-<pid>"
    /// files that a killed launch left are removed. A file that is not a
    /// settings store (not SQLite, another schema, damaged beyond its rows,
    /// or journal files without it) is renamed to
    /// "<path>.corrupt-<unix time>[-n]" with its journal files and a fresh
    /// store is created in its place. A store with rows that cannot be read
    /// is set aside the same way and replaced by one holding the rows that
    /// can (each dropped row logged). A folder or other non-regular file at
    /// `path` is left alone, and a read-only file (its owner's write bit
    /// cleared) or a newer version's store is read but never changed: each
    /// answers nullptr, the latter two with their rows. Returns nullptr when no usable file can be
    /// had (each step logged; what the player should know, set aside files and values kept in
    /// memory only, also on standard error while the log is not).
    static std::unique_ptr<SettingsFile> open(const std::string& path, std::vector<Row>& rows);

    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    /// Writes `rows` in one transaction; they are on disk when this returns
    /// true. A failure (a full disk, another process holding the file past
    /// the busy timeout) changes nothing, is logged, and answers false with
    /// the reason in `error`; the same rows may be written again later.
    bool write(const std::vector<Row>& rows, std::string& error);
    /// How long a write waits for another process that holds the file
    /// (2 s unless set); 0 fails at once.
    void setBusyTimeout(int milliseconds);

private:
    SettingsFile(sqlite3* db, sqlite3_stmt* write, std::string path);

    sqlite3* db_;
    sqlite3_stmt* write_;
    std::string path_;
};

} // namespace engine
