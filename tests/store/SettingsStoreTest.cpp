/*
 * Runs SettingsStore against real files and looks at the values, the files on disk, the log lines
 * and the trace. A set value is readable at once but only queued; poll() or closing the store
 * writes it, and the durable listener then hears of it. Opening a path ends in one of three ways:
 * the file is used as a store, it is set aside under a ".corrupt-" name and replaced, or the
 * values live in memory only. Tests that change process-wide state, such as the umask, the
 * environment, the trace sink or the shared store, put it back or reset it at their end.
 */
#include "engine/settings/SettingsStore.h"

#include "../files/LogCapture.h"
#include "StoreFiles.h"
#include "engine/platform/Trace.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// bytes are in the file when this returns.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The permission bits without the file type, or 0 when the path cannot be read. stat follows
// symbolic links, so a link answers with its target's mode.
unsigned mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The names in `dir` that a set-aside file gets.
std::vector<std::string> setAside(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
    }
    return names;
}

// Builds an SQLite database that is not one of our stores.
void makeDatabase(const std::string& path, const char* sql) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class Store : public StoreDirTest {};

} // namespace

TEST_F(Store, AbsentKeysAnswerTheirDefault) {
    SettingsStore store(path_);
    ASSERT_TRUE(store.isPersistent());
    // Each getter is asked with two different defaults, so a fixed fallback value could not pass.
    EXPECT_TRUE(store.getBool("sound_effect", true));
    EXPECT_FALSE(store.getBool("init", false));
    EXPECT_EQ(store.getInt("review_count", -1), -1);
    EXPECT_EQ(store.getInt("has_collection_3", 0), 0);
}

TEST_F(Store, ValuesSurviveReopeningAndAreOnDiskWhenReportedDurable) {
    const std::string longKey(SettingsStore::kMaxKeyBytes, 'k');
    // The length 8 is given because the constructor would otherwise stop at the NUL and make the
    // key "with".
    const std::string nulKey("with\0nul", 8);
    struct Int {
        std::string key;
        int32_t value;
    } ints[] = {{"best_self_price", 123456},
                {"review_count", -1},
                {"min", INT32_MIN},
                {"max", INT32_MAX},
                {"", 7},
                {"x'); DROP TABLE settings; --", 8},
                {"キー", 9},
                {nulKey, 10},
                {longKey, 11}};
    {
        SettingsStore writer(path_);
        // Overwritten by 123456 below while still queued. The key must then count once among the
        // unsaved keys and be reported once.
        writer.setInt("best_self_price", 1);
        for (const auto& i : ints)
            writer.setInt(i.key, i.value);
        writer.setBool("init", true);
        writer.setBool("sound_effect", false);
        std::vector<std::string> durable;
        // Set after the writes but before poll(), so it hears of every one of them.
        writer.setDurableListener(
            [&](std::string_view key, engine::SettingType, int32_t) { durable.emplace_back(key); });
        // Nine integer keys and two booleans make 11, although 12 values were set.
        EXPECT_EQ(writer.unsavedKeys().size(), std::size(ints) + 2) << "queued, not yet written";
        writer.poll();
        EXPECT_TRUE(writer.unsavedKeys().empty());
        EXPECT_EQ(durable.size(), std::size(ints) + 2);

        // A second connection sees every durable write while the first is still open.
        SettingsStore reader(path_);
        for (const auto& i : ints)
            EXPECT_EQ(reader.getInt(i.key, 0), i.value) << i.key;
        // The key with the NUL holds 10; a key cut at the NUL would make this answer 10 instead of
        // 0.
        EXPECT_EQ(reader.getInt("with", 0), 0) << "a key is not cut at a NUL";
        EXPECT_TRUE(reader.getBool("init", false));
        EXPECT_FALSE(reader.getBool("sound_effect", true));
    }
    SettingsStore again(path_);
    for (const auto& i : ints)
        EXPECT_EQ(again.getInt(i.key, 0), i.value) << i.key;
    EXPECT_TRUE(again.getBool("init", false));
    EXPECT_FALSE(again.getBool("sound_effect", true));
}

TEST_F(Store, KeysBeyondTheLimitAreRefused) {
    // One byte longer than the longest key, which the test above stores successfully.
    const std::string tooLong(SettingsStore::kMaxKeyBytes + 1, 'k');
    LogCapture log("settings");
    SettingsStore store(path_);
    store.setInt(tooLong, 5);
    // The refused value is not kept in memory either: the default 1 comes back, not 5. Only the
    // write logs a refusal, not this read.
    EXPECT_EQ(store.getInt(tooLong, 1), 1);
    EXPECT_EQ(countContaining(log.lines(), "refused"), 1u);
}

TEST_F(Store, AKeyReadAsTheOtherTypeAnswersTheDefault) {
    {
        SettingsStore store(path_);
        store.setBool("flag", true);
        store.setInt("count", 1);
        EXPECT_EQ(store.getInt("flag", 7), 7);
        // The stored 1 would pass for true if types were ignored. Asking with both defaults shows
        // that the answer is the default and not a value.
        EXPECT_TRUE(store.getBool("count", true));
        EXPECT_FALSE(store.getBool("count", false));
        store.setInt("flag", 0); // the last write decides the type
        EXPECT_EQ(store.getInt("flag", 7), 0);
        EXPECT_FALSE(store.getBool("flag", false));
        EXPECT_TRUE(store.getBool("flag", true));
    }
    SettingsStore again(path_);
    // The changed type has to reach the disk along with the value, or the integer read would give
    // 7 here.
    EXPECT_EQ(again.getInt("flag", 7), 0);
    EXPECT_TRUE(again.getBool("flag", true));
    EXPECT_EQ(again.getInt("count", 0), 1);
}

TEST_F(Store, AnEmptyFileBecomesAFreshStoreInPlace) {
    TempDir dir;
    const std::string path = dir / "settings.sqlite";
    writeAll(path, ""); // as a caller's mkstemp leaves it
    LogCapture log("settings");
    {
        SettingsStore store(path);
        EXPECT_TRUE(store.isPersistent());
        // No poll() follows: closing the store at the end of the scope has to write the queued
        // value, or the reopened store would answer 0.
        store.setInt("count", 3);
    }
    EXPECT_EQ(countContaining(log.lines(), "set aside"), 0u);
    EXPECT_EQ(SettingsStore(path).getInt("count", 0), 3);
}

TEST_F(Store, AFileThatIsNotAStoreIsSetAsideAndReplaced) {
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(8192, '\0');
    for (auto& c : noise)
        c = static_cast<char>(random());

    // The cases go from bytes SQLite cannot read, through sound databases that lack the marker or
    // the table, to a real store with damaged content. All must end the same way.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"random bytes", [&](const std::string& p) { writeAll(p, noise); }},
        {"a text file", [](const std::string& p) { writeAll(p, "sound_effect=1\n"); }},
        {"another program's database",
         [](const std::string& p) {
             makeDatabase(p, "CREATE TABLE notes (id INTEGER, body TEXT);"
                             "INSERT INTO notes VALUES (1, 'hello');");
         }},
        {"our table without our marker",
         [](const std::string& p) {
             makeDatabase(p,
                          "CREATE TABLE settings (key TEXT PRIMARY KEY, type TEXT, value INTEGER);"
                          "INSERT INTO settings VALUES ('init', 'bool', 1);");
         }},
        {"our marker on another schema",
         [](const std::string& p) {
             // The same marker as in the newer version's test below, with version 1, so the
             // missing settings table is what gives this file away.
             makeDatabase(p, "PRAGMA application_id=1802859113; PRAGMA user_version=1;"
                             "CREATE TABLE other (x);");
         }},
        {"a damaged store",
         [](const std::string& p) {
             {
                 SettingsStore store(p);
                 for (int i = 0; i < 50; ++i)
                     store.setInt("key_" + std::to_string(i), i);
             }
             // Opening for both reading and writing keeps the existing bytes; output alone would
             // empty the file.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // The 200 bytes start at 4104, so SQLite's header at the start of the file stays
             // whole and the damage has to be found further in.
             f.seekp(4096 + 8);
             f << std::string(200, '\xff');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir / "settings.sqlite";
        c.make(path);
        // Read before the store opens the file, to compare with the set-aside copy byte for byte.
        const std::string original = readAll(path);
        {
            LogCapture log("settings");
            SettingsStore store(path);
            EXPECT_TRUE(store.isPersistent());
            EXPECT_EQ(countContaining(log.lines(), "set aside"), 1u);
            EXPECT_EQ(log.lines().size(), 1u);
            // The damaged store held 1 under this key, and the table without the marker had init
            // set. Neither value may leak into the replacement.
            EXPECT_EQ(store.getInt("key_1", -1), -1) << "the store starts empty";
            EXPECT_FALSE(store.getBool("init", false));
            store.setInt("after", 5);
        }
        auto aside = setAside(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        // Compared inside EXPECT_TRUE so that a failure does not print the binary contents.
        EXPECT_TRUE(readAll(dir / aside[0]) == original) << "set aside unchanged";

        // The second opening must accept the replacement as a store: nothing logged, and still one
        // set-aside file.
        LogCapture log("settings");
        SettingsStore again(path);
        EXPECT_EQ(again.getInt("after", 0), 5);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(setAside(dir.path()).size(), 1u);
    }
}

TEST_F(Store, SettingAsideNeverReplacesAnEarlierCopy) {
    // Occupy every name the next few seconds could produce.
    long now = static_cast<long>(std::time(nullptr));
    // From now - 1 to now + 3 makes five taken names, with room for the clock to move on before
    // the store opens.
    for (long t = now - 1; t <= now + 3; ++t)
        writeAll(path_ + ".corrupt-" + std::to_string(t), "earlier " + std::to_string(t));
    writeAll(path_, "junk");
    SettingsStore store(path_);
    EXPECT_TRUE(store.isPersistent());
    auto aside = setAside(dir_.path());
    // The five earlier copies and the new one, which had to find a free name.
    EXPECT_EQ(aside.size(), 6u);
    for (long t = now - 1; t <= now + 3; ++t)
        EXPECT_EQ(readAll(path_ + ".corrupt-" + std::to_string(t)), "earlier " + std::to_string(t));
    // Counts the files holding the junk: 0 would mean it was lost.
    size_t junk = 0;
    for (const auto& name : aside)
        junk += readAll(dir_ / name) == "junk";
    EXPECT_EQ(junk, 1u);
}

TEST_F(Store, ALogLeftWithoutItsDatabaseIsNotReplayedIntoAFreshStore) {
    const std::string other = dir_ / "other.sqlite";
    // Has to stay open past the copy below: when the last connection closes, SQLite moves the log
    // into the database and deletes it.
    SettingsStore writer(other);
    writer.setInt("stale", 1); // stays in the -wal while the writer is open
    writer.poll();
    ASSERT_TRUE(fs::exists(other + "-wal"));
    // Only the log is copied, so path_ has a -wal with no database beside it. SQLite could
    // otherwise take it for the log of the new database made there.
    fs::copy_file(other + "-wal", path_ + "-wal");

    LogCapture log("settings");
    SettingsStore fresh(path_);
    EXPECT_TRUE(fresh.isPersistent());
    EXPECT_EQ(fresh.getInt("stale", 0), 0);
    EXPECT_EQ(countContaining(log.lines(), "set aside"), 1u);
    fresh.setInt("new", 2);
    fresh.poll();
    SettingsStore again(path_);
    EXPECT_EQ(again.getInt("new", 0), 2);
    EXPECT_EQ(again.getInt("stale", 0), 0);
}

TEST_F(Store, FilesAreReadableByTheirUserOnly) {
    // With no umask the modes seen are those the store asks for. Under 077, for example, a file
    // made with 0666 would come out as 0600 and hide the difference.
    mode_t saved = ::umask(0);
    {
        SettingsStore store(dir_ / "a/b/settings.sqlite");
        ASSERT_TRUE(store.isPersistent());
        store.setInt("n", 1);
        // Checked while the store is open, since SQLite removes the -wal and -shm files when the
        // last connection closes.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::string p = dir_ / "a/b/settings.sqlite" + suffix;
            ASSERT_TRUE(fs::exists(p)) << p;
            EXPECT_EQ(mode(p), 0600u) << p;
        }
        EXPECT_EQ(mode(dir_ / "a"), 0700u);
        EXPECT_EQ(mode(dir_ / "a/b"), 0700u);
    }
    ::umask(saved);

    { SettingsStore store(path_); }
    ::chmod(path_.c_str(), 0644);
    SettingsStore store(path_);
    EXPECT_EQ(mode(path_), 0600u) << "an existing file is tightened";
}

TEST_F(Store, AFileIsTightenedOnlyOnceProvedAStoreAndNeverThroughALink) {
    // A foreign file is set aside with its mode as it was.
    writeAll(path_, "notes\n");
    ::chmod(path_.c_str(), 0644);
    { SettingsStore store(path_); }
    auto aside = setAside(dir_.path());
    ASSERT_EQ(aside.size(), 1u);
    // The check has to come before the tightening: the other order would leave the foreign file at
    // 0600.
    EXPECT_EQ(mode(dir_ / aside[0]), 0644u);

    // A store reached through a symbolic link: its target keeps its mode.
    const std::string target = dir_ / "target.sqlite";
    { SettingsStore store(target); }
    ::chmod(target.c_str(), 0644);
    const std::string link = dir_ / "link.sqlite";
    fs::create_symlink(target, link);
    { SettingsStore store(link); }
    // The same 0644 becomes 0600 in the test above, where the store is opened by its own path and
    // not through a link.
    EXPECT_EQ(mode(target), 0644u);
}

TEST_F(Store, ANewerVersionsStoreIsLeftAloneAndItsValuesUsedInMemory) {
    // Version 2 and an additional column: the reader has to pick out the columns it knows.
    makeDatabase(path_, "PRAGMA application_id=1802859113; PRAGMA user_version=2;"
                        "CREATE TABLE settings (key TEXT PRIMARY KEY, type TEXT, value INTEGER,"
                        " extra TEXT);"
                        "INSERT INTO settings VALUES ('best_self_price', 'int', 99999, 'x');"
                        "INSERT INTO settings VALUES ('has_collection_3', 'int', 2, NULL);");
    ::chmod(path_.c_str(), 0644);
    const std::string original = readAll(path_);
    {
        LogCapture log("settings");
        SettingsStore store(path_);
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(store.getInt("best_self_price", 0), 99999);
        EXPECT_EQ(store.getInt("has_collection_3", 0), 2);
        EXPECT_EQ(countContaining(log.lines(), "newer version"), 1u);
        // Changes the value in memory only; the comparison with the original bytes below shows
        // that the file never gets the 5.
        store.setInt("best_self_price", 5);
        EXPECT_EQ(store.getInt("best_self_price", 0), 5);
        // Succeeds even with no time to wait, because no value is waiting for a disk.
        EXPECT_TRUE(store.flush(std::chrono::milliseconds(0))) << "memory only, as told";
    }
    EXPECT_TRUE(setAside(dir_.path()).empty());
    EXPECT_TRUE(readAll(path_) == original) << "left unchanged";
    EXPECT_EQ(mode(path_), 0644u);
    // Even reading the values must not leave SQLite's side files next to a store that is not to be
    // touched.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(path_ + suffix)) << suffix;
}

TEST_F(Store, WithNoUsableFileValuesLiveInMemory) {
    // A plain file stands where a folder is needed, so the store cannot be made there whatever
    // rights the user has.
    writeAll(dir_ / "file", "x");
    LogCapture log("settings");
    SettingsStore store(dir_ / "file/settings.sqlite");
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(store.path(), "");
    EXPECT_EQ(countContaining(log.lines(), "memory only"), 1u);
    store.setInt("n", 3);
    store.setBool("b", true);
    EXPECT_EQ(store.getInt("n", 0), 3);
    EXPECT_TRUE(store.getBool("b", false));

    // The same object can move from memory to a file. It then answers from that file alone, so n
    // falls back to the default.
    store.open(path_);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getInt("n", 0), 0) << "memory values are not carried over";
}

namespace {
// Keeps a copy of each line, since a string_view does not own its text.
struct Lines : engine::trace::Sink {
    std::vector<std::string> lines;
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
};
} // namespace

TEST_F(Store, EveryWriteIsAStoreEvent) {
    Lines sink;
    engine::trace::setSink(&sink);
    // The frame number set here appears as "f":40 in each expected event.
    engine::trace::setFrame(40);
    {
        SettingsStore store(path_);
        store.setBool("init", true);
        store.setInt("best_self_price", 1200);
        // Writing an equal value again still has to give an event of its own.
        store.setInt("best_self_price", 1200);
        store.setInt("review_count", -1);
        // A store with no file traces its writes too.
        SettingsStore memory;
        memory.setBool("sound_effect", false);
    }
    // The sink is a local object, so tracing must stop pointing to it before the test returns.
    engine::trace::setSink(nullptr);
    engine::trace::setFrame(0);
    std::vector<std::string> expected = {
        R"({"f":40,"ev":"store","key":"init","value":true})",
        R"({"f":40,"ev":"store","key":"best_self_price","value":1200})",
        R"({"f":40,"ev":"store","key":"best_self_price","value":1200})",
        R"({"f":40,"ev":"store","key":"review_count","value":-1})",
        R"({"f":40,"ev":"store","key":"sound_effect","value":false})",
    };
    std::vector<std::string> stores;
    // Other events may be in the trace as well; only the store events are compared, in order.
    for (const auto& l : sink.lines)
        if (l.find(R"("ev":"store")") != std::string::npos) stores.push_back(l);
    EXPECT_EQ(stores, expected);
}

TEST(StoreLocation, FollowsTheUsersDataDirectory) {
    // Holds one environment variable for the test and restores it at the end. The optional tells a
    // variable that was unset from one that was empty.
    struct Env {
        const char* name;
        std::optional<std::string> saved;
        explicit Env(const char* n) : name(n) {
            // Copied into a string because a later setenv may overwrite what getenv points to.
            if (const char* v = std::getenv(n)) saved = v;
        }
        ~Env() { saved ? ::setenv(name, saved->c_str(), 1) : ::unsetenv(name); }
        void set(const char* v) { v ? ::setenv(name, v, 1) : ::unsetenv(name); }
    } xdg("XDG_DATA_HOME"), home("HOME");

    // Only an absolute XDG_DATA_HOME counts: unset, empty and relative values all fall back to
    // .local/share under HOME.
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/u", "/home/u", "/data/u/kuri/settings.sqlite"},
        {nullptr, "/home/u", "/home/u/.local/share/kuri/settings.sqlite"},
        {"", "/home/u", "/home/u/.local/share/kuri/settings.sqlite"},
        {"relative/dir", "/home/u", "/home/u/.local/share/kuri/settings.sqlite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        xdg.set(c.xdg);
        home.set(c.home);
        // The path has to be worked out from the environment on each call; a remembered first
        // answer would fail the second case.
        EXPECT_EQ(SettingsStore::defaultPath(), c.expected);
    }
}

TEST_F(Store, TheSharedStoreIsOneObjectAcrossReopening) {
    SettingsStore& first = SettingsStore::openShared(dir_ / "one.sqlite");
    first.setInt("n", 1);
    // Reopens the one shared object on another file, so the reference first now reads two.sqlite
    // as well.
    SettingsStore& second = SettingsStore::openShared(dir_ / "two.sqlite");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&SettingsStore::shared(), &first);
    EXPECT_EQ(SettingsStore::shared().getInt("n", 0), 0);
    SettingsStore::openShared(dir_ / "one.sqlite");
    // n was set without a poll(), so moving to two.sqlite had to write it out first.
    EXPECT_EQ(SettingsStore::shared().getInt("n", 0), 1);
    // The shared store outlives this test, so it is taken off the test's file.
    SettingsStore::shared().openInMemory();
}
