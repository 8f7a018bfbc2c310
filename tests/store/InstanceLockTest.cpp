/*
 * Checks that one holder at a time can have the lock that belongs to a store's path. Each test
 * gets a fresh temporary folder, tries to acquire through several InstanceLock objects, and reads
 * the result together with the message filled in for the user. The lock ends by release(), by the
 * holder's destructor or by the death of its process, and handOver() with adopt() moves it between
 * objects without a gap.
 */
#include "engine/settings/InstanceLock.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using engine::InstanceLock;
using Result = InstanceLock::Result;

namespace {

class Lock : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string and holds
        // the real folder name afterwards.
        std::string pattern = std::filesystem::temp_directory_path() / "kuri-lock-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The data/kuri folders do not exist yet: acquire() has to make them.
        store = dir + "/data/kuri/settings.sqlite";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir, store;
    std::string message;
};

} // namespace

TEST_F(Lock, ASecondHolderOfTheSameStoreIsRefusedUntilTheFirstLetsGo) {
    InstanceLock first, second, other;
    ASSERT_EQ(first.acquire(store, message), Result::Acquired) << message;
    EXPECT_TRUE(std::filesystem::exists(store + ".lock")) << "beside the store, folder made";
    EXPECT_FALSE(std::filesystem::exists(store)) << "the store itself is not touched";

    // Both objects live in this process, so the lock has to count per object, not per process. The
    // pid in the message is therefore the test's own.
    EXPECT_EQ(second.acquire(store, message), Result::HeldByAnother);
    EXPECT_NE(message.find("another kuri"), std::string::npos) << message;
    EXPECT_NE(message.find(store), std::string::npos) << message;
    EXPECT_NE(message.find(std::to_string(::getpid())), std::string::npos) << message;
    EXPECT_FALSE(second.isHeld());
    EXPECT_EQ(other.acquire(dir + "/other.sqlite", message), Result::Acquired) << "another store";

    first.release();
    EXPECT_EQ(second.acquire(store, message), Result::Acquired) << message;
}

// The desktop program takes the lock before its window and hands it to the
// game it loads: held all along, and let go only by the game.
TEST_F(Lock, AHandedOverLockStaysHeldUntilItsNewHolderLetsGo) {
    InstanceLock second;
    {
        // Declared in an inner scope so that its destructor lets the lock go before the last
        // acquire below.
        InstanceLock game;
        {
            InstanceLock program;
            ASSERT_EQ(program.acquire(store, message), Result::Acquired) << message;
            int fd = program.handOver();
            ASSERT_GE(fd, 0);
            EXPECT_FALSE(program.isHeld());
            EXPECT_EQ(program.handOver(), -1) << "handed over once";
            game.adopt(fd);
        } // the program's object goes; the lock does not
        EXPECT_TRUE(game.isHeld());
        EXPECT_EQ(second.acquire(store, message), Result::HeldByAnother);
    }
    EXPECT_EQ(second.acquire(store, message), Result::Acquired) << message;
}

TEST_F(Lock, AKilledHolderLeavesNoLockBehind) {
    // The child reports through this pipe once it has tried the lock. Without that wait the parent
    // could acquire first.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock held;
        std::string why;
        char ok = held.acquire(store, why) == Result::Acquired ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    InstanceLock mine;
    EXPECT_EQ(mine.acquire(store, message), Result::HeldByAnother);
    EXPECT_NE(message.find(std::to_string(child)), std::string::npos) << message;

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(std::filesystem::exists(store + ".lock")) << "the file stays";
    // The leftover file alone does not count as a held lock, and waitpid has made sure the holder
    // is gone.
    EXPECT_EQ(mine.acquire(store, message), Result::Acquired) << message;
}

TEST_F(Lock, ALockFileThatCannotBeMadeIsReportedNotFatal) {
    // A folder where the lock file would go.
    std::filesystem::create_directories(store + ".lock");
    InstanceLock lock;
    EXPECT_EQ(lock.acquire(store, message), Result::Unavailable);
    EXPECT_NE(message.find(store + ".lock"), std::string::npos) << message;
    EXPECT_FALSE(lock.isHeld());
}
