#include "engine/settings/SettingsFile.h"

#include "engine/base/QuotedInput.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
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
// Dropped rows named one by one in the log; the rest are counted.
constexpr size_t kDroppedNamed = 8;
const char* const kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

// Run inside one transaction with the kept rows, then committed.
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
    ") WITHOUT ROWID;";
static_assert(kApplicationId == 1802859113 && kSchemaVersion == 1, "kCreateSchema must match");
const char* const kInsert =
    "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)";

std::string vformat(const char* format, va_list args) {
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    return text;
}

// One "settings" log line about the file at `path`.
void note(const std::string& path, const char* format, ...) __attribute__((format(printf, 2, 3)));
void note(const std::string& path, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    logTag("settings", "%s: %s", path.c_str(), text.c_str());
}

// A note the player should see (a file set aside, values kept in memory
// only): also written to standard error when log lines are not echoed there.
void notice(const std::string& path, const char* format, ...) __attribute__((format(printf, 2, 3)));
void notice(const std::string& path, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    logWarning("settings", "%s: %s", path.c_str(), text.c_str());
    if (!isLogEchoed())
        std::fprintf(stderr, "%s: settings: %s: %s\n", program_invocation_short_name, path.c_str(),
                     text.c_str());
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

std::string nameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

// Keeps a file of ours readable by its user only. A symbolic link is not
// followed: the file it points at belongs to whoever made the link.
void fixMode(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != 0600)
        ::fchmod(fd, 0600);
    ::close(fd);
}

// A file its owner has made read-only (the write bit is the owner's
// intent, even for a user who could write anyway), or that we cannot write.
bool isReadOnly(const std::string& path, const struct stat& st) {
    return (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// Removes "<path>.new-<pid>" files (and their journals) that a launch
// killed while making a fresh store left behind. A file whose process still
// runs may be in use and stays.
void removeLeftovers(const std::string& path) {
    const std::string prefix = nameOf(path) + ".new-";
    DIR* dir = ::opendir(directoryOf(path).c_str());
    if (!dir) return;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        std::string_view rest = name.substr(prefix.size());
        size_t digits = 0;
        while (digits < rest.size() && digits < 10 && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        std::string_view suffix = rest.substr(digits);
        bool known = suffix.empty();
        for (const char* s : kJournalSuffixes)
            known = known || suffix == s;
        if (digits == 0 || !known) continue;
        long pid = std::strtol(std::string(rest.substr(0, digits)).c_str(), nullptr, 10);
        if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlink((directoryOf(path) + "/" + std::string(name)).c_str());
    }
    ::closedir(dir);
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
// without SQLite replaying an old log into it. The name taken goes to `target`.
bool setAside(const std::string& path, std::string& target) {
    std::string base =
        path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    target = base;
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

// Writes `rows` with a prepared insert; SQLITE_OK or the first failure.
int insertRows(sqlite3* db, const std::vector<SettingsFile::Row>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, kInsert, -1, &stmt, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
        const auto& row = rows[i];
        sqlite3_bind_text(stmt, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, row.type == SettingType::Bool ? "bool" : "int", -1,
                          SQLITE_STATIC);
        sqlite3_bind_int(stmt, 3, row.value);
        rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Builds a complete store holding `rows` beside `path` and renames it into
// place, so the store path only ever holds a finished database.
bool createFresh(const std::string& path, const std::vector<SettingsFile::Row>& rows = {}) {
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
        if (rc == SQLITE_OK) rc = insertRows(c.db, rows);
        if (rc == SQLITE_OK) rc = sqlite3_exec(c.db, "COMMIT;", nullptr, nullptr, &error);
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

enum class Outcome { Ok, NotOurs, Damaged, Unavailable };

// What a file's header says it is.
enum class Kind { Ours, Newer, Foreign };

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

// What reading a file's rows found: the readable ones by key, the keys of
// rows that break the format, and whether a damaged part stopped a scan.
struct Harvest {
    std::map<std::string, SettingsFile::Row> rows;
    std::map<std::string, std::string> dropped; // key -> why
    size_t droppedWithoutKey = 0;
    bool damaged = false;

    std::vector<SettingsFile::Row> list() const {
        std::vector<SettingsFile::Row> out;
        for (const auto& [key, row] : rows)
            out.push_back(row);
        return out;
    }
    size_t droppedCount() const { return dropped.size() + droppedWithoutKey; }
};

// Reads the rows in key order `order` ("ASC" or "DESC") into `harvest`
// until the end or the first error, which it answers.
int readRows(sqlite3* db, const char* order, Harvest& harvest) {
    std::string sql = std::string("SELECT key, type, value FROM settings ORDER BY key ") + order;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
            ++harvest.droppedWithoutKey;
            continue;
        }
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        const char* type = sqlite3_column_type(stmt, 1) == SQLITE_TEXT
                               ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))
                               : nullptr;
        bool isBool = type && std::strcmp(type, "bool") == 0;
        bool isInt = type && std::strcmp(type, "int") == 0;
        int64_t value = sqlite3_column_int64(stmt, 2);
        const char* why = nullptr;
        if (!isBool && !isInt)
            why = "unknown type";
        else if (sqlite3_column_type(stmt, 2) != SQLITE_INTEGER)
            why = "value is not an integer";
        else if (value < INT32_MIN || value > INT32_MAX)
            why = "value out of range";
        if (why) {
            harvest.dropped.emplace(key, why);
            continue;
        }
        harvest.rows.insert_or_assign(
            key, SettingsFile::Row{key, isBool ? SettingType::Bool : SettingType::Int,
                                   static_cast<int32_t>(value)});
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads every row it can: forwards, and on a damaged part also backwards
// from the end, so that one broken row costs its neighbours at most.
void harvestRows(sqlite3* db, Harvest& harvest) {
    if (readRows(db, "ASC", harvest) == SQLITE_OK) return;
    harvest.damaged = true;
    readRows(db, "DESC", harvest);
}

// Logs each dropped row (the first few by key).
void logDropped(const std::string& path, const Harvest& harvest) {
    size_t named = 0;
    for (const auto& [key, why] : harvest.dropped) {
        if (named++ == kDroppedNamed) break;
        note(path, "dropped the row %s: %s", quotedInput(key, 32).c_str(), why.c_str());
    }
    size_t rest = harvest.droppedCount() - std::min(named, harvest.dropped.size());
    if (rest > 0) note(path, "dropped %zu more unreadable row(s)", rest);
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

// Whether the connection holds one of our stores, one that a newer version
// of the game wrote, or something else; the reason when not ours.
int checkHeader(sqlite3* db, std::string& reason, Kind& kind) {
    int64_t applicationId = 0, version = 0;
    int rc = queryOne(db, "PRAGMA application_id", nullptr, &applicationId);
    if (rc == SQLITE_OK) rc = queryOne(db, "PRAGMA user_version", nullptr, &version);
    if (rc != SQLITE_OK) return rc;
    if (applicationId == kApplicationId && version == kSchemaVersion) {
        kind = Kind::Ours;
    } else if (applicationId == kApplicationId && version > kSchemaVersion) {
        kind = Kind::Newer;
        reason = "written by a newer version of the game (store version " +
                 std::to_string(version) + ")";
    } else {
        kind = Kind::Foreign;
        reason = "not a settings store (application id " + std::to_string(applicationId) +
                 ", version " + std::to_string(version) + ")";
    }
    return SQLITE_OK;
}

// Opens an existing file and proves it is one of our stores. Damaged:
// `harvest` holds what could still be read.
Outcome tryOpen(const std::string& path, Harvest& harvest, std::string& reason, sqlite3*& dbOut,
                sqlite3_stmt*& writeOut) {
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

    Kind kind = Kind::Foreign;
    if ((rc = checkHeader(c.db, reason, kind)) != SQLITE_OK) return failed("reading its header");
    if (kind != Kind::Ours) return Outcome::NotOurs;

    // Nothing is changed in the file before it has proved to be ours and whole.
    // The full check, for the few pages a store holds: a quick one misses
    // rows out of key order, where a write would land beside the row it
    // replaces and the old value come back on the next open.
    std::string check;
    if ((rc = queryOne(c.db, "PRAGMA integrity_check", &check, nullptr)) != SQLITE_OK)
        return failed("checking it");
    if (check != "ok") {
        reason = "damaged: " + firstProblem(check);
        harvestRows(c.db, harvest);
        return Outcome::Damaged;
    }
    if ((rc = readRows(c.db, "ASC", harvest)) != SQLITE_OK) {
        reason = std::string("damaged: ") + sqlite3_errmsg(c.db);
        harvestRows(c.db, harvest);
        return Outcome::Damaged;
    }
    if (harvest.droppedCount() > 0) {
        reason = "holds rows that cannot be read";
        return Outcome::Damaged;
    }

    std::string mode;
    if ((rc = queryOne(c.db, "PRAGMA journal_mode=WAL", &mode, nullptr)) != SQLITE_OK)
        return failed("choosing its journal");
    if (mode != "wal") note(path, "journal mode %s instead of wal", mode.c_str());
    sqlite3_wal_autocheckpoint(c.db, SettingsFile::kCheckpointPages);
    if ((rc = sqlite3_exec(c.db, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr)) !=
        SQLITE_OK)
        return failed("setting durability");

    // Fold a log left by an earlier run back in, so writes start on a short
    // log; not worth waiting for when another process holds the file.
    sqlite3_busy_timeout(c.db, 0);
    sqlite3_wal_checkpoint_v2(c.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(c.db, kBusyTimeoutMs);
    // Only now is the file known to be ours.
    for (const char* suffix : {"", "-wal", "-shm"})
        fixMode(path + suffix);

    sqlite3_stmt* write = nullptr;
    rc = sqlite3_prepare_v2(c.db, kInsert, -1, &write, nullptr);
    if (rc != SQLITE_OK) return failed("preparing writes");
    dbOut = c.release();
    writeOut = write;
    return Outcome::Ok;
}

// "file:" URI of a path, for opening flags SQLite takes only that way.
std::string uriOf(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri;
}

// Opens a file without changing it: no journal is made unless one is there
// already (an earlier run's log to read), and closing folds nothing back.
int openUnchanged(const std::string& path, Connection& c) {
    std::string uri = uriOf(path) + (anyJournal(path) ? "?mode=ro" : "?immutable=1");
    return sqlite3_open_v2(uri.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

// Reads a store that must stay as it is (its owner made it read-only, or a
// newer version of the game wrote it). The rows of a newer store are read
// as far as they follow this version's format.
void readUnchanged(const std::string& path, Harvest& harvest) {
    Connection c;
    std::string reason;
    Kind kind = Kind::Foreign;
    int rc = openUnchanged(path, c);
    if (rc == SQLITE_OK) rc = checkHeader(c.db, reason, kind);
    if (rc != SQLITE_OK) {
        note(path, "cannot be read: %s", c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(rc));
        return;
    }
    if (kind == Kind::Foreign) {
        note(path, "%s", reason.c_str());
        return;
    }
    harvestRows(c.db, harvest);
    logDropped(path, harvest);
}

// Whether the file's header names a newer version of our store; read without
// changing anything, so such a file is left exactly as it is.
bool isNewerStore(const std::string& path, std::string& reason) {
    Connection c;
    Kind kind = Kind::Foreign;
    return openUnchanged(path, c) == SQLITE_OK && checkHeader(c.db, reason, kind) == SQLITE_OK &&
           kind == Kind::Newer;
}

// The whole of open() but the last word: false after saying why, in a
// notice when the values end up in memory only (`told`).
bool openFile(const std::string& path, std::vector<SettingsFile::Row>& rows, bool& told,
              sqlite3*& db, sqlite3_stmt*& write) {
    if (path.empty()) {
        logTag("settings", "no store path given");
        return false;
    }
    struct stat st {};
    bool present = ::stat(path.c_str(), &st) == 0;
    if (!present && errno != ENOENT) {
        note(path, "cannot be examined: %s", std::strerror(errno));
        return false;
    }
    // Whatever else is there is the user's, and stays as it is.
    if (present && !S_ISREG(st.st_mode)) {
        notice(path, "is %s, not a store file; keeping settings in memory only for this run",
               S_ISDIR(st.st_mode) ? "a folder" : "not a regular file");
        told = true;
        return false;
    }
    if (present && isReadOnly(path, st)) {
        Harvest harvest;
        readUnchanged(path, harvest);
        rows = harvest.list();
        notice(path,
               "is read-only: its %zu value(s) are used, changes are kept in memory only "
               "for this run",
               rows.size());
        told = true;
        return false;
    }
    std::string newer;
    if (present && st.st_size > 0 && isNewerStore(path, newer)) {
        Harvest harvest;
        readUnchanged(path, harvest);
        rows = harvest.list();
        notice(path,
               "is %s: it is left as it is; its %zu value(s) are used, changes are kept in memory "
               "only for this run",
               newer.c_str(), rows.size());
        told = true;
        return false;
    }
    if (!ensureDirectories(path)) return false;
    removeLeftovers(path);

    // An empty file (made ahead, say by mkstemp) holds nothing to keep: it
    // becomes a fresh store in place rather than being set aside.
    if (present && st.st_size == 0 && !anyJournal(path)) {
        ::unlink(path.c_str());
        present = false;
    }
    if (!present) {
        std::string target;
        if (anyJournal(path)) {
            if (!setAside(path, target)) return false;
            notice(path,
                   "journal files without their database; set aside as %s, starting a fresh "
                   "store",
                   target.c_str());
        }
        if (!createFresh(path)) return false;
    }

    for (int attempt = 0;; ++attempt) {
        std::string reason;
        Harvest harvest;
        Outcome outcome = tryOpen(path, harvest, reason, db, write);
        if (outcome == Outcome::Ok) {
            rows = harvest.list();
            return true;
        }
        if (outcome == Outcome::Unavailable || attempt > 0) {
            note(path, "cannot be used: %s", reason.c_str());
            return false;
        }
        std::string target;
        if (!setAside(path, target)) return false;
        if (outcome == Outcome::Damaged && !harvest.rows.empty()) {
            // The rest of the store is kept; the file as it was stays for a look.
            logDropped(path, harvest);
            notice(path,
                   "%s; kept %zu value(s), dropped %zu unreadable row(s)%s, a copy of the "
                   "file is set aside as %s",
                   reason.c_str(), harvest.rows.size(), harvest.droppedCount(),
                   harvest.damaged ? " and a damaged part" : "", target.c_str());
        } else {
            notice(path, "%s; set aside as %s, starting a fresh store", reason.c_str(),
                   target.c_str());
            harvest.rows.clear();
        }
        if (!createFresh(path, harvest.list())) return false;
    }
}

} // namespace

std::unique_ptr<SettingsFile> SettingsFile::open(const std::string& path, std::vector<Row>& rows) {
    rows.clear();
    bool told = false;
    sqlite3* db = nullptr;
    sqlite3_stmt* write = nullptr;
    if (openFile(path, rows, told, db, write))
        return std::unique_ptr<SettingsFile>(new SettingsFile(db, write, path));
    if (!told)
        notice(path.empty() ? "(no path)" : path, "keeping settings in memory only for this run");
    return nullptr;
}

void SettingsFile::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db_, milliseconds);
}

bool SettingsFile::write(const std::vector<Row>& rows, std::string& error) {
    if (rows.empty()) return true;
    auto fail = [&](const char* step) {
        error = std::string(step) + ": " + sqlite3_errmsg(db_);
        note(path_, "a write failed (%s)", error.c_str());
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // One transaction: the rows reach the file together, with one sync.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("taking the file");
    for (const Row& row : rows) {
        if (row.key.size() > static_cast<size_t>(INT_MAX)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            error = "a key too long to store";
            return false;
        }
        sqlite3_bind_text(write_, 1, row.key.data(), static_cast<int>(row.key.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(write_, 2, row.type == SettingType::Bool ? "bool" : "int", -1,
                          SQLITE_STATIC);
        sqlite3_bind_int(write_, 3, row.value);
        int rc = sqlite3_step(write_);
        sqlite3_reset(write_);
        sqlite3_clear_bindings(write_);
        if (rc != SQLITE_DONE) return fail("writing");
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("committing");
    return true;
}

} // namespace engine
