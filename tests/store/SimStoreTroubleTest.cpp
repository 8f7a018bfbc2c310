// kuri-sim on a store it cannot write for a while: the run goes on, the
// player is told once, and the exit status says whether everything written
// was kept.
#include "SimProcess.h"
#include "StoreFiles.h"
#include "StoreTrouble.h"
#include "engine/settings/InstanceLock.h"
#include "engine/settings/SettingsStore.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifdef KURI_SIM

namespace {

// Runs kuri-sim on `script` to its end; `onErr` sees standard error as it arrives.
struct SimOutcome {
    int status = -1;
    std::string err;
    std::vector<std::string> trace;
    size_t traceCount(const std::string& part) const { return countContaining(trace, part); }
    size_t errCount(const std::string& part) const {
        size_t n = 0;
        for (size_t at = err.find(part); at != std::string::npos; at = err.find(part, at + 1))
            ++n;
        return n;
    }
};

// The results are copied out because a SimProcess cannot be copied and its destructor ends the
// process. The program is gone by the time this returns, so a test can then open the store or take
// its lock.
SimOutcome runSim(const TempDir& dir, const std::vector<std::string>& options,
                  const std::string& script,
                  const std::function<void(const std::string&)>& onErr = {}) {
    SimProcess sim(dir, options, script);
    if (onErr)
        sim.readErrUntil(
            [&](const std::string& err) {
                // Gets the whole text so far, not just the new part, and is called again at end of
                // file, so `onErr` must bear seeing the same message repeatedly.
                onErr(err);
                return false;
            },
            std::chrono::seconds(60));
    SimOutcome run;
    run.status = sim.wait();
    run.err = sim.err;
    run.trace = sim.trace;
    return run;
}

class SimStoreTrouble : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        // A store that exists, so the holder has something to hold.
        engine::SettingsStore store(store_);
        // AStoreInUseByAnotherGameIsRefused reads this 1 back to show that its 7 was not written.
        store.setInt("best_self_price", 1);
        // LockHolder opens the file without the create flag, so the store must be on disk before
        // hold(), which would otherwise return false.
        ASSERT_TRUE(store.flush(std::chrono::seconds(5)));
    }
    TempDir dir_;
    std::string store_ = dir_ / "settings.sqlite";
};

constexpr const char* kTold = "progress cannot be saved";

} // namespace

TEST_F(SimStoreTrouble, AValueNeverSavedEndsTheRunWithOneAfterTellingThePlayerOnce) {
    LockHolder holder(store_);
    ASSERT_TRUE(holder.hold());
    SimOutcome run =
        runSim(dir_, {"--store", store_, "--set", "best_self_price=241590"}, "wait 5\nquit\n");
    holder.release();
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.errCount(kTold), 1u) << run.err;
    EXPECT_EQ(run.errCount("value(s) were never saved: \"best_self_price\""), 1u) << run.err;
    EXPECT_EQ(run.traceCount("\"notice: "), 1u) << "told on screen once";
    EXPECT_EQ(run.traceCount("\"ev\":\"durable\""), 0u);
    // 0 means the holder was let go before its 30 seconds ran out, so the lock stood for the whole
    // run; had it given up first, this would be 1.
    EXPECT_EQ(holder.wait(), 0);
}

TEST_F(SimStoreTrouble, AValueSavedOnceTheFileIsFreeEndsTheRunWithZero) {
    LockHolder holder(store_);
    ASSERT_TRUE(holder.hold());
    SimOutcome run = runSim(dir_, {"--store", store_, "--set", "best_self_price=241590"},
                            "wait 30\nquit\n", [&](const std::string& err) {
                                // The lock has to go while the program still runs, which is why
                                // the text is watched as it arrives. After its first call
                                // release() does nothing, so repeats do not matter.
                                if (err.find(kTold) != std::string::npos) holder.release();
                            });
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.errCount(kTold), 1u) << run.err;
    EXPECT_EQ(run.traceCount(R"("ev":"durable","key":"best_self_price","value":241590)"), 1u);
    EXPECT_EQ(holder.wait(), 0);
    // Opened afresh after the run, so the value comes from the file and not just from what the
    // trace reports.
    engine::SettingsStore again(store_);
    EXPECT_EQ(again.getInt("best_self_price", 0), 241590);
}

TEST_F(SimStoreTrouble, AStoreInUseByAnotherGameIsRefused) {
    engine::InstanceLock game;
    std::string why;
    // The test plays the other game itself: its own process holds the lock while the run is a
    // child process.
    ASSERT_EQ(game.acquire(store_, why), engine::InstanceLock::Result::Acquired) << why;
    SimOutcome run =
        runSim(dir_, {"--store", store_, "--set", "best_self_price=7"}, "wait 1\nquit\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errCount("another kuri or kuri-sim is already running on the store " + store_),
              1u)
        << run.err;
    EXPECT_TRUE(run.trace.empty()) << "the run did not start";
    game.release();
    engine::SettingsStore again(store_);
    EXPECT_EQ(again.getInt("best_self_price", 0), 1) << "the store was not touched";

    // Free again: the run takes the lock and gives it up at its end.
    run = runSim(dir_, {"--store", store_, "--set", "best_self_price=7"}, "wait 1\nquit\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // `game` gave the lock up before the second run, so it can be taken here only if the ended run
    // no longer holds it.
    EXPECT_EQ(game.acquire(store_, why), engine::InstanceLock::Result::Acquired) << why;
}

#endif
