// kuri-sim asked to end by a signal, in the states where it waits or is
// busy: it ends at once, with what it stored on disk and the store's lock
// given up.
#include "../web/LoopbackServer.h"
#include "SimProcess.h"
#include "StoreFiles.h"
#include "engine/settings/InstanceLock.h"
#include "engine/settings/SettingsStore.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>

#ifdef KURI_SIM

namespace {

// Far longer than the program may take to end (it has a second); a run
// that is still there by then did not end when asked.
constexpr std::chrono::seconds kHung{10};

class SimQuit : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }

    // After the run: the store holds what it stored, and no one holds it.
    void expectKeptAndFree() {
        engine::InstanceLock lock;
        std::string why;
        EXPECT_EQ(lock.acquire(store_, why), engine::InstanceLock::Result::Acquired) << why;
        engine::SettingsStore again(store_);
        EXPECT_EQ(again.getInt("best_self_price", 0), 241590);
    }

    TempDir dir_;
    std::string store_ = dir_ / "settings.sqlite";
};

} // namespace

TEST_F(SimQuit, AFrameThatDoesNotEndStillLetsTheRunEndWithItsValuesWritten) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        for (const char* suffix : {"", "-wal", "-shm", ".lock"})
            std::filesystem::remove(store_ + suffix);
        // The value is queued when the stalled frame begins: only its work
        // (after the stall) would write it.
        SimProcess sim(dir_, {"--store", store_, "--set", "best_self_price=241590"},
                       "stall 30\nframes 1\nquit\n");
        // Once the store is made, the value follows at once, then the stall.
        for (int i = 0; i < 1000 && !std::filesystem::exists(store_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sim.signal(signal);
        EXPECT_EQ(sim.wait(kHung), 1) << sim.err;
        expectKeptAndFree();
    }
}

TEST_F(SimQuit, APageThatNeverLoadsDoesNotHoldUpTheEnd) {
    LoopbackServer server({{"/applist/hazelpick_android.html", {200, "", "", true}}});
    SimProcess sim(dir_,
                   {"--store", store_, "--set", "best_self_price=241590", "--start", "TopScene",
                    "--web-base", server.url("")},
                   "wait 20\nquit\n");
    // The banner's load has reached the server and hangs there.
    for (int i = 0; i < 500 && server.requests().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(server.requests().empty());
    sim.signal(SIGTERM);
    EXPECT_EQ(sim.wait(kHung), 1) << sim.err;
    EXPECT_EQ(sim.errCount("stopped by SIGTERM"), 1u) << sim.err;
    EXPECT_EQ(sim.traceCount(R"("ev":"durable","key":"best_self_price")"), 1u);
    expectKeptAndFree();
}

#endif
