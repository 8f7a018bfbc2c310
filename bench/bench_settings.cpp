// Latency of the settings store: a durable write (one commit, as a write and
// the frame's poll that writes it), what a write costs the frame loop when
// the store writes on its thread, and both while another connection holds
// the file (the frame loop must not wait for it); a read (held in memory),
// and for comparison the same write through SQLite in rollback journal
// mode. The store lives in a temporary directory ($TMPDIR or /tmp), so the
// numbers are those of that file system.
//
// The writes report the median and the 99th percentile of single operations
// as counters (p50_us, p99_us), besides Google Benchmark's mean.

#include "engine/platform/Log.h"
#include "engine/settings/SettingsStore.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "kuri-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string file(const char* name) const { return path_ + "/" + name; }
    bool ok() const { return !path_.empty(); }

private:
    std::string path_;
};

// Times each operation and reports the median and 99th percentile.
class Latencies {
public:
    Latencies() { samples_.reserve(1 << 16); }
    template <typename F> void time(F&& f) {
        auto start = std::chrono::steady_clock::now();
        f();
        auto end = std::chrono::steady_clock::now();
        if (samples_.size() < samples_.capacity())
            samples_.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    void report(benchmark::State& state) {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        state.counters["p50_us"] = samples_[samples_.size() / 2];
        state.counters["p99_us"] = samples_[samples_.size() * 99 / 100];
    }

private:
    std::vector<double> samples_;
};

// A write and the frame's poll; range(0): written on frames (0) or on the
// store's thread (1); range(1): another connection holds the file (1).
void SettingsWrite(benchmark::State& state) {
    engine::setLogEcho(false);
    BenchDir dir;
    if (!dir.ok()) return state.SkipWithError("no temporary directory");
    const std::string path = dir.file("settings.sqlite");
    const auto writes =
        state.range(0) ? engine::SettingsWrites::OnThread : engine::SettingsWrites::OnFrames;
    engine::SettingsStore store(path, writes);
    if (!store.isPersistent()) return state.SkipWithError("store not on disk");
    sqlite3* holder = nullptr;
    if (state.range(1)) {
        if (sqlite3_open(path.c_str(), &holder) != SQLITE_OK ||
            sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return state.SkipWithError("cannot hold the file");
    }
    Latencies latencies;
    int32_t value = 0;
    for (auto _ : state)
        latencies.time([&] {
            store.setInt("best_self_price", ++value);
            store.poll();
        });
    latencies.report(state);
    if (holder) {
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }
    store.flush(std::chrono::seconds(5));
}
BENCHMARK(SettingsWrite)
    ->ArgNames({"on_thread", "file_held"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

void SettingsRead(benchmark::State& state) {
    engine::setLogEcho(false);
    BenchDir dir;
    if (!dir.ok()) return state.SkipWithError("no temporary directory");
    engine::SettingsStore store(dir.file("settings.sqlite"));
    for (int i = 0; i < 40; ++i)
        store.setInt("has_collection_" + std::to_string(i), i);
    int64_t sum = 0;
    for (auto _ : state) {
        sum += store.getInt("has_collection_17", 0);
        benchmark::DoNotOptimize(sum);
    }
}
// A read is far below the clock's resolution, so its median is taken over
// repetitions rather than single calls.
BENCHMARK(SettingsRead)->Repetitions(5)->ReportAggregatesOnly(true);

// The same one-row upsert with SQLite's rollback journal (DELETE, FULL): the
// alternative to the store's write-ahead log.
void SqliteRollbackJournalWrite(benchmark::State& state) {
    BenchDir dir;
    sqlite3* db = nullptr;
    if (!dir.ok() || sqlite3_open(dir.file("rollback.sqlite").c_str(), &db) != SQLITE_OK)
        return state.SkipWithError("cannot open");
    sqlite3_exec(db,
                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                 "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL,"
                 " value INTEGER NOT NULL) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES ('best_self_price', 'int', ?1)",
                       -1, &write, nullptr);
    Latencies latencies;
    int32_t value = 0;
    for (auto _ : state) {
        latencies.time([&] {
            sqlite3_bind_int(write, 1, ++value);
            sqlite3_step(write);
            sqlite3_reset(write);
        });
    }
    latencies.report(state);
    sqlite3_finalize(write);
    sqlite3_close(db);
}
BENCHMARK(SqliteRollbackJournalWrite)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
