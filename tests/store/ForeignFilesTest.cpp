// What the store does with files it must not take over or cannot fully
// read: folders and other non-files, read-only stores, leftovers of a
// killed launch, rows that break the format.

#include "../files/LogCapture.h"
#include "StoreFiles.h"
#include "engine/settings/SettingsStore.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

// Keeps bare file names in a sorted set, so two listings of one folder compare equal whatever
// order the directory yields them in.
std::set<std::string> names(const std::string& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.insert(e.path().filename().string());
    return out;
}

// Runs `sql` on the file at `path` with the store's checks switched off,
// as another program (or a bad disk) could leave it.
void tamper(const std::string& path, const std::string& sql) {
    // Goes through plain SQLite, because a SettingsStore would not write such rows itself. No
    // store may be open on the file meanwhile.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string all = "PRAGMA ignore_check_constraints=1;" + sql;
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Rows in the table of a database file, read without the store.
int64_t rowCount(const std::string& path) {
    sqlite3* db = nullptr;
    // Stays -1 when opening, preparing or stepping fails, so an unreadable file is never mistaken
    // for an empty table.
    int64_t n = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // SQLite can hand out a handle even when opening fails, so it is closed on both paths; closing
    // a null handle does nothing.
    sqlite3_close(db);
    return n;
}

// A store holding key_00 .. key_19 = 1000 .. 1019.
void makeStore(const std::string& path) {
    // The store is destroyed on return, so callers patch, tamper with or chmod a file that no
    // store object still uses.
    SettingsStore store(path);
    ASSERT_TRUE(store.isPersistent());
    for (int i = 0; i < 20; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "key_%02d", i);
        store.setInt(key, 1000 + i);
    }
}

// Must spell keys exactly as makeStore does: key(7) is "key_07".
std::string key(int i) {
    char k[16];
    std::snprintf(k, sizeof k, "key_%02d", i);
    return k;
}

// Overwrites the byte `offset` from where `marker` first stands in the file,
// as a bad disk could.
void patchByte(const std::string& path, const std::string& marker, int offset, char byte) {
    // SQLite puts a record's column values next to each other with no separator, so a key followed
    // by its type reads "key_07int". Searching for both together finds the row itself and not some
    // other place that holds the key alone.
    size_t at = readAll(path).find(marker);
    ASSERT_NE(at, std::string::npos) << marker;
    // Opening for both input and output keeps the old contents; output alone would truncate the
    // file.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // The offset may be negative: -1 reaches the byte just in front of the marker, which is the
    // end of the record's header.
    f.seekp(static_cast<std::streamoff>(at) + offset);
    f.put(byte);
}

// A process id that no process has (one that just ended).
pid_t deadPid() {
    // The child leaves through _exit, so it runs none of the test program's exit handlers and
    // flushes none of its buffered output.
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The child has been waited for, so not even a zombie holds the id any more.
    return child;
}

class Foreign : public StoreDirTest {};

} // namespace

// Each case puts something other than a regular file at the store's path. The store must work from
// memory and leave the object, its type and its neighbours alone.
TEST_F(Foreign, AFolderOrOtherNonFileIsLeftAloneAndValuesLiveInMemory) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        fs::file_type type;
    } cases[] = {
        {"a folder",
         [](const std::string& p) {
             fs::create_directories(p);
             std::ofstream(p + "/inside") << "x";
         },
         fs::file_type::directory},
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         fs::file_type::fifo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir / "settings.sqlite";
        c.make(path);
        // Taken before the store opens and compared after it is destroyed, so files left by
        // opening, writing or closing would all show.
        const auto before = names(dir.path());
        {
            LogCapture log("settings");
            SettingsStore store(path);
            EXPECT_FALSE(store.isPersistent());
            EXPECT_EQ(countContaining(log.lines(), "memory only"), 1u);
            store.setInt("n", 4);
            EXPECT_EQ(store.getInt("n", 0), 4);
        }
        EXPECT_EQ(names(dir.path()), before) << "nothing renamed or added";
        // symlink_status does not follow links, so replacing the object by a link to it would be
        // noticed too.
        EXPECT_EQ(fs::symlink_status(path).type(), c.type);
    }
}

TEST_F(Foreign, AReadOnlyStoreIsReadButNeverChanged) {
    makeStore(path_);
    // None of these modes has a write bit. All rounds share one file, so a write that slipped
    // through in one round would make the next read 5 instead of 1003.
    for (mode_t mode : {0400, 0444, 0500}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(path_.c_str(), mode), 0);
        const std::string bytes = readAll(path_);
        const auto before = names(dir_.path());
        {
            LogCapture log("settings");
            SettingsStore store(path_);
            EXPECT_FALSE(store.isPersistent());
            EXPECT_EQ(store.getInt("key_03", 0), 1003) << "its values are used";
            EXPECT_EQ(store.getInt("key_19", 0), 1019);
            // One write changes an existing key and the other adds a key, since either could touch
            // the file in its own way.
            store.setInt("key_03", 5);
            store.setBool("new", true);
            EXPECT_EQ(store.getInt("key_03", 0), 5) << "changes live in memory";
            EXPECT_EQ(countContaining(log.lines(), "read-only"), 1u);
            EXPECT_EQ(countContaining(log.lines(), "memory only"), 1u);
            // Together with the two counts above, this means that a single line carries both
            // phrases: one notice per opening.
            EXPECT_EQ(log.lines().size(), 1u);
        }
        struct stat st {};
        ASSERT_EQ(::stat(path_.c_str(), &st), 0);
        // The mask drops the file type bits and keeps the permission bits, including setuid,
        // setgid and sticky.
        EXPECT_EQ(st.st_mode & 07777, mode) << "the mode stays";
        EXPECT_TRUE(readAll(path_) == bytes) << "the file stays";
        EXPECT_EQ(names(dir_.path()), before) << "no journal or copy is made";
    }
    ::chmod(path_.c_str(), 0600);
    // With write permission back, the store still answers 1003: the 5 set in memory was not kept
    // for a later flush.
    EXPECT_EQ(SettingsStore(path_).getInt("key_03", 0), 1003);
}

TEST_F(Foreign, LeftoversOfAKilledLaunchAreRemoved) {
    const std::string dead = std::to_string(deadPid());
    // The parent process is sure to be another process that is still running, so its file must
    // count as in use.
    const std::string alive = std::to_string(::getppid());
    for (bool storeExists : {false, true}) {
        SCOPED_TRACE(storeExists ? "beside a store" : "before the first store");
        TempDir dir;
        const std::string path = dir / "settings.sqlite";
        if (storeExists) makeStore(path);
        // Six leftovers: the dead process's file with its -journal and -wal must go. The other
        // three each break one condition: a running process, a suffix that is no process id, and
        // an unknown ending after a dead id.
        for (const std::string& name :
             {".new-" + dead, ".new-" + dead + "-journal", ".new-" + dead + "-wal", ".new-" + alive,
              std::string(".new-notes"), ".new-" + dead + ".bak"})
            std::ofstream(path + name) << "leftover";
        {
            LogCapture log("settings");
            SettingsStore store(path);
            EXPECT_TRUE(store.isPersistent());
            // Cleaning up is routine and must not log anything.
            EXPECT_TRUE(log.lines().empty());
        }
        auto left = names(dir.path());
        for (const std::string& gone :
             {".new-" + dead, ".new-" + dead + "-journal", ".new-" + dead + "-wal"})
            EXPECT_EQ(left.count("settings.sqlite" + gone), 0u) << gone;
        for (const std::string& kept :
             {".new-" + alive, std::string(".new-notes"), ".new-" + dead + ".bak"})
            EXPECT_EQ(left.count("settings.sqlite" + kept), 1u)
                << kept << ": not ours, or its process still runs";
    }
}

// Each case spoils one or two rows of a sound database. The store must salvage the others, name
// the dropped row, keep a copy of the old file and carry on persistently.
TEST_F(Foreign, ARowThatCannotBeReadIsDroppedAndTheRestKept) {
    struct Case {
        const char* what;
        std::string sql;
        // The key whose removal the log must name. In the last case two rows are bad; this names
        // key_07, while "bad" is checked separately for every case.
        const char* badKey;
    } cases[] = {
        {"an unknown type", "INSERT INTO settings VALUES ('bad', 'float', 1);", "bad"},
        {"a text value", "INSERT INTO settings VALUES ('bad', 'int', 'many');", "bad"},
        {"a value out of range", "INSERT INTO settings VALUES ('bad', 'int', 4294967296);", "bad"},
        {"a changed type", "UPDATE settings SET type = 'real' WHERE key = 'key_07';", "key_07"},
        {"two bad rows",
         "INSERT INTO settings VALUES ('bad', 'int', 1.5);"
         "UPDATE settings SET value = 'x' WHERE key = 'key_07';",
         "key_07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir / "settings.sqlite";
        makeStore(path);
        tamper(path, c.sql);
        // 21 where a row was inserted, 20 where one was only updated. The set-aside copy must
        // match this number, not the salvaged one.
        const int64_t rows = rowCount(path);
        {
            LogCapture log("settings");
            SettingsStore store(path);
            EXPECT_TRUE(store.isPersistent());
            for (int i = 0; i < 20; ++i)
                if (key(i) != c.badKey) {
                    EXPECT_EQ(store.getInt(key(i), 0), 1000 + i) << key(i);
                }
            // A default of -7 exposes silent conversion: 4294967296 cut to 32 bits would read as
            // 0, and 1.5 cut to an integer as 1.
            EXPECT_EQ(store.getInt(c.badKey, -7), -7);
            EXPECT_EQ(store.getInt("bad", -7), -7);
            EXPECT_EQ(countContaining(log.lines(), std::string("dropped the row \"") + c.badKey),
                      1u);
            // One copy per opening, even when two rows are bad.
            EXPECT_EQ(countContaining(log.lines(), "set aside"), 1u);
            // Written after the salvage, to prove that the open store writes to the replacement
            // and not to the file moved aside.
            store.setInt("after", 1);
        }
        std::vector<std::string> aside;
        for (const auto& name : names(dir.path()))
            if (name.find(".corrupt-") != std::string::npos) aside.push_back(name);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(rowCount(dir / aside[0]), rows) << "the copy holds every row as it was";

        LogCapture log("settings");
        SettingsStore again(path);
        // The replacement is well formed, so the second opening finds nothing to drop or report.
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(again.getInt("after", 0), 1);
        EXPECT_EQ(again.getInt("key_19", 0), 1019);
    }
}

TEST_F(Foreign, ARowWithABrokenRecordCostsItAndItsNeighboursOnly) {
    makeStore(path_);
    // Give key_07's value a serial type whose size does not fit the record.
    patchByte(path_, "key_07int", -1, '\x0c');
    LogCapture log("settings");
    SettingsStore store(path_);
    EXPECT_TRUE(store.isPersistent());
    // A lost key answers 0, which can't pass for any expected value from 1000 to 1019.
    int kept = 0;
    for (int i = 0; i < 20; ++i)
        kept += store.getInt(key(i), 0) == 1000 + i;
    EXPECT_EQ(store.getInt("key_07", 0), 0);
    EXPECT_GE(kept, 16) << "at most the broken row and one neighbour on each side are lost";
    // The first and last keys lie on both sides of the damage, so reading must get past the broken
    // row and not stop there.
    EXPECT_EQ(store.getInt("key_00", 0), 1000);
    EXPECT_EQ(store.getInt("key_19", 0), 1019);
    EXPECT_EQ(countContaining(log.lines(), "set aside"), 1u);
}

TEST_F(Foreign, RowsOutOfKeyOrderAreSetAsideSoThatAWriteIsNotLost) {
    // Rename key_15 to a second key_05, out of key order: a write to key_05
    // may then update one of the two, and the other come back on reopening.
    makeStore(path_);
    // Offset 4 in "key_15" is the digit 1, so the key turns into "key_05" but keeps its place and
    // its value 1015.
    patchByte(path_, "key_15int", 4, '0');
    {
        LogCapture log("settings");
        SettingsStore store(path_);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(countContaining(log.lines(), "set aside"), 1u);
        // key_05 stood twice in the damaged file and key_15 not at all, so these cover a disputed
        // key and a missing one.
        store.setInt("key_05", 7);
        store.setInt("key_15", 8);
    }
    SettingsStore again(path_);
    // 1005 or 1015 here would mean that an old duplicate had outlived the write.
    EXPECT_EQ(again.getInt("key_05", 0), 7);
    EXPECT_EQ(again.getInt("key_15", 0), 8);
    EXPECT_EQ(again.getInt("key_19", 0), 1019);
}

TEST_F(Foreign, NoticesReachStandardErrorWhileTheLogIsNotEchoed) {
    makeStore(path_);
    ::chmod(path_.c_str(), 0400);
    std::ofstream(dir_ / "junk.sqlite") << "not a database";
    // Echo is off before any store opens, so what reaches standard error below gets there without
    // it.
    engine::setLogEcho(false);
    ::testing::internal::CaptureStderr();
    {
        SettingsStore readOnly(path_);
        SettingsStore junk(dir_ / "junk.sqlite");
        // Hands over the folder itself as the store's path, for the third kind of notice.
        SettingsStore folder(dir_.path());
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    // Echo is a global switch, so it is turned on again for the tests that follow.
    engine::setLogEcho(true);
    EXPECT_NE(err.find(path_ + ": is read-only"), std::string::npos) << err;
    EXPECT_NE(err.find("junk.sqlite: reading its header"), std::string::npos) << err;
    EXPECT_NE(err.find("set aside as"), std::string::npos) << err;
    EXPECT_NE(err.find(dir_.path() + ": is a folder"), std::string::npos) << err;
    ::chmod(path_.c_str(), 0600);
}
