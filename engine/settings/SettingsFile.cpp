#include "engine/settings/SettingsFile.h"

#include "engine/platform/Log.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// "kuri" in ASCII: marks a database as ours.
constexpr int32_t kApplicationId = 0x6B757269;
constexpr int kSchemaVersion = 1;
// Another process holding the file (a second game) may delay us this long.
constexpr int kBusyTimeoutMs = 2000;
const char* const kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

const char* const kCreateSchema =
    "PRAGMA journal_mode=DELETE;"
    "PRAGMA synchronous=FULL;"
    "BEGIN;"
    "PRAGMA application_id=1802859113;"
    "PRAGMA user_version=1;"
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('bool', 'int')),"
    " value INTEGER NOT NULL CHECK (typeof(value) = 'integer' AND"
    "                               value BETWEEN -2147483648 AND 2147483647)"
    ") WITHOUT ROWID;"
    "COMMIT;";
static_assert(kApplicationId == 1802859113 && kSchemaVersion == 1, "kCreateSchema must match");

// One "settings" log line about the file at `path`.
void note(const std::string& path, const char* format, ...) __attribute__((format(printf, 2, 3)));
void note(const std::string& path, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    logTag("settings", "%s: %s", path.c_str(), text);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes every missing directory above `path` (0700, as for a user's data).
bool ensureDirectories(const std::string& path) {
    std::string dir = directoryOf(path);
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i != dir.size() && dir[i] != '/') continue;
        std::string prefix = dir.substr(0, i);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            note(path, "cannot create its directory: %s", std::strerror(errno));
            return false;
        }
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        note(path, "its directory is not a directory");
        return false;
    }
    return true;
}

void syncDirectory(const std::string& path) {
    int fd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Keeps a file readable by its user only.
void fixMode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != 0600)
        ::chmod(path.c_str(), 0600);
}

// Renames without replacing an existing `to`.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    if (exists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool anyJournal(const std::string& path) {
    for (const char* suffix : kJournalSuffixes)
        if (exists(path + suffix)) return true;
    return false;
}

// Moves the file at `path` (if any) and its journal files to a free
// "<path>.corrupt-<unix time>[-n]" name, so a fresh store can take its place
// without SQLite replaying an old log into it.
bool setAside(const std::string& path, const std::string& reason) {
    std::string base =
        path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    for (int n = 1; exists(target) || anyJournal(target); ++n)
        target = base + "-" + std::to_string(n);
    if (exists(path) && !renameNoReplace(path, target)) {
        note(path, "cannot be set aside: %s", std::strerror(errno));
        return false;
    }
    for (const char* suffix : kJournalSuffixes) {
        if (exists(path + suffix) && !renameNoReplace(path + suffix, target + suffix)) {
            note(path, "its journal cannot be set aside: %s", std::strerror(errno));
            return false;
        }
    }
    note(path, "%s; set aside as %s, starting a fresh store", reason.c_str(), target.c_str());
    syncDirectory(path);
    return true;
}

// Closes a connection unless released.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() {
        if (db) sqlite3_close(db);
    }
    sqlite3* release() {
        sqlite3* d = db;
        db = nullptr;
        return d;
    }
};

// Builds a complete, empty store beside `path` and renames it into place,
// so the store path only ever holds a finished database.
bool createFresh(const std::string& path) {
    std::string temp = path + ".new-" + std::to_string(static_cast<long>(::getpid()));
    ::unlink(temp.c_str());
    for (const char* suffix : kJournalSuffixes)
        ::unlink((temp + suffix).c_str());
    int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        note(temp, "cannot be created: %s", std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0600); // whatever the umask
    ::close(fd);

    bool ok;
    {
        Connection c;
        int rc = sqlite3_open_v2(temp.c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr);
        char* error = nullptr;
        if (rc == SQLITE_OK) rc = sqlite3_exec(c.db, kCreateSchema, nullptr, nullptr, &error);
        ok = rc == SQLITE_OK;
        if (!ok) note(temp, "cannot be initialised: %s", error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        if (ok && sqlite3_close(c.release()) != SQLITE_OK) ok = false;
    }
    if (ok && !renameNoReplace(temp, path)) {
        // Another process may have made the store first; that one is used.
        ok = errno == EEXIST;
        if (!ok) note(path, "cannot be put in place: %s", std::strerror(errno));
    }
    ::unlink(temp.c_str());
    for (const char* suffix : kJournalSuffixes)
        ::unlink((temp + suffix).c_str());
    if (ok) syncDirectory(path);
    return ok;
}

enum class Outcome { Ok, NotOurs, Unavailable };

Outcome classify(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_ERROR ? Outcome::NotOurs
                                                                             : Outcome::Unavailable;
}

// Runs a one-row query and answers its first column.
int queryOne(sqlite3* db, const char* sql, std::string* text, int64_t* number) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (text) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            *text = t ? reinterpret_cast<const char*>(t) : "";
        }
        if (number) *number = sqlite3_column_int64(stmt, 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
}

// The first line of an integrity report, without its "*** in database" header.
std::string firstProblem(const std::string& report) {
    std::string_view s = report;
    if (s.starts_with("***") && s.find('\n') != std::string_view::npos)
        s.remove_prefix(s.find('\n') + 1);
    return std::string(s.substr(0, s.find('\n')));
}

int loadRows(sqlite3* db, std::vector<SettingsFile::Row>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    int skipped = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        int keyBytes = sqlite3_column_bytes(stmt, 0);
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        int64_t value = sqlite3_column_int64(stmt, 2);
        bool isBool = type && std::strcmp(type, "bool") == 0;
        bool isInt = type && std::strcmp(type, "int") == 0;
        if (!key || !(isBool || isInt) || value < INT32_MIN || value > INT32_MAX) {
            ++skipped;
            continue;
        }
        rows.push_back({std::string(key, static_cast<size_t>(keyBytes)),
                        isBool ? SettingType::Bool : SettingType::Int,
                        static_cast<int32_t>(value)});
    }
    sqlite3_finalize(stmt);
    if (skipped) logTag("settings", "skipped %d unreadable row(s)", skipped);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

} // namespace

SettingsFile::SettingsFile(sqlite3* db, sqlite3_stmt* write, std::string path)
    : db_(db), write_(write), path_(std::move(path)) {}

SettingsFile::~SettingsFile() {
    sqlite3_finalize(write_);
    // The last connection folds the log back into the database here.
    sqlite3_close(db_);
}

namespace {

// Opens an existing file and proves it is one of our stores.
Outcome tryOpen(const std::string& path, std::vector<SettingsFile::Row>& rows, std::string& reason,
                sqlite3*& dbOut, sqlite3_stmt*& writeOut) {
    Connection c;
    int rc = sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr);
    auto failed = [&](const char* step) {
        reason = std::string(step) + ": " + (c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(rc));
        return classify(rc);
    };
    if (rc != SQLITE_OK) {
        reason = sqlite3_errstr(rc);
        return Outcome::Unavailable;
    }
    if (sqlite3_db_readonly(c.db, "main") == 1) {
        reason = "not writable";
        return Outcome::Unavailable;
    }
    sqlite3_busy_timeout(c.db, kBusyTimeoutMs);

    int64_t applicationId = 0, version = 0;
    if ((rc = queryOne(c.db, "PRAGMA application_id", nullptr, &applicationId)) != SQLITE_OK)
        return failed("reading its header");
    if ((rc = queryOne(c.db, "PRAGMA user_version", nullptr, &version)) != SQLITE_OK)
        return failed("reading its header");
    if (applicationId != kApplicationId || version != kSchemaVersion) {
        reason = "not a settings store (application id " + std::to_string(applicationId) +
                 ", version " + std::to_string(version) + ")";
        return Outcome::NotOurs;
    }

    // Nothing is changed in the file before it has proved to be ours.
    std::string check;
    if ((rc = queryOne(c.db, "PRAGMA quick_check", &check, nullptr)) != SQLITE_OK)
        return failed("checking it");
    if (check != "ok") {
        reason = "damaged: " + firstProblem(check);
        return Outcome::NotOurs;
    }
    if ((rc = loadRows(c.db, rows)) != SQLITE_OK) return failed("reading its values");

    std::string mode;
    if ((rc = queryOne(c.db, "PRAGMA journal_mode=WAL", &mode, nullptr)) != SQLITE_OK)
        return failed("choosing its journal");
    if (mode != "wal") note(path, "journal mode %s instead of wal", mode.c_str());
    sqlite3_wal_autocheckpoint(c.db, SettingsFile::kCheckpointPages);
    if ((rc = sqlite3_exec(c.db, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr)) !=
        SQLITE_OK)
        return failed("setting durability");

    // Fold a log left by an earlier run back in, so writes start on a short log.
    sqlite3_wal_checkpoint_v2(c.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    for (const char* suffix : {"-wal", "-shm"})
        fixMode(path + suffix);

    sqlite3_stmt* write = nullptr;
    rc = sqlite3_prepare_v2(
        c.db, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", -1, &write,
        nullptr);
    if (rc != SQLITE_OK) return failed("preparing writes");
    dbOut = c.release();
    writeOut = write;
    return Outcome::Ok;
}

} // namespace

std::unique_ptr<SettingsFile> SettingsFile::open(const std::string& path, std::vector<Row>& rows) {
    rows.clear();
    if (path.empty()) {
        logTag("settings", "no store path given");
        return nullptr;
    }
    if (!ensureDirectories(path)) return nullptr;

    struct stat st {};
    bool present = ::stat(path.c_str(), &st) == 0;
    if (!present && errno != ENOENT) {
        note(path, "cannot be examined: %s", std::strerror(errno));
        return nullptr;
    }
    if (present && !S_ISREG(st.st_mode)) {
        if (!setAside(path, "not a regular file")) return nullptr;
        present = false;
    }
    // An empty file (made ahead, say by mkstemp) holds nothing to keep: it
    // becomes a fresh store in place rather than being set aside.
    if (present && st.st_size == 0 && !anyJournal(path)) {
        ::unlink(path.c_str());
        present = false;
    }
    if (!present) {
        if (anyJournal(path) && !setAside(path, "journal files without their database"))
            return nullptr;
        if (!createFresh(path)) return nullptr;
    }
    fixMode(path);

    for (int attempt = 0;; ++attempt) {
        std::string reason;
        sqlite3* db = nullptr;
        sqlite3_stmt* write = nullptr;
        rows.clear();
        Outcome outcome = tryOpen(path, rows, reason, db, write);
        if (outcome == Outcome::Ok)
            return std::unique_ptr<SettingsFile>(new SettingsFile(db, write, path));
        rows.clear();
        if (outcome == Outcome::Unavailable || attempt > 0) {
            note(path, "cannot be used: %s", reason.c_str());
            return nullptr;
        }
        if (!setAside(path, reason) || !createFresh(path)) return nullptr;
    }
}

bool SettingsFile::write(std::string_view key, SettingType type, int32_t value) {
    if (key.size() > static_cast<size_t>(INT_MAX)) return false;
    sqlite3_bind_text(write_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(write_, 2, type == SettingType::Bool ? "bool" : "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(write_, 3, value);
    int rc = sqlite3_step(write_);
    if (rc != SQLITE_DONE) note(path_, "a write failed: %s", sqlite3_errmsg(db_));
    sqlite3_reset(write_);
    sqlite3_clear_bindings(write_);
    return rc == SQLITE_DONE;
}

} // namespace engine
