#include "../files/LogCapture.h"
#include "engine/settings/SettingsStore.h"
#include "support/TempDir.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using engine::SettingsStore;

namespace {

// Write i goes to key i % kKeys; the last key is a boolean.
constexpr int kKeys = 4;
constexpr int kBoolKey = kKeys - 1;
const char* const kNames[kKeys] = {"count_a", "count_b", "count_c", "flag"};

int32_t intValue(int32_t base, int32_t i) {
    return base + i;
}
bool boolValue(int32_t i) {
    return (i / kKeys) % 2 == 1;
}

// The child: writes forever, reporting the index of each write right after
// the call returned.
[[noreturn]] void writeUntilKilled(const std::string& path, int32_t base, int report) {
    SettingsStore store(path);
    if (!store.isPersistent()) ::_exit(3);
    for (int32_t i = 0;; ++i) {
        if (i % kKeys == kBoolKey)
            store.setBool(kNames[kBoolKey], boolValue(i));
        else
            store.setInt(kNames[i % kKeys], intValue(base, i));
        if (::write(report, &i, sizeof i) != sizeof i) ::_exit(4);
    }
}

// Reads whole reports until `deadline` (or end of file when there is none),
// or until there are `enough`.
void collect(int fd, std::vector<int32_t>& reports,
             std::optional<std::chrono::steady_clock::time_point> deadline,
             size_t enough = SIZE_MAX) {
    int32_t buffer[1024];
    while (reports.size() < enough) {
        int timeout = -1;
        if (deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            timeout = static_cast<int>(left.count());
        }
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, timeout);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        // Each report is written whole (well below the pipe's atomic size).
        ASSERT_EQ(n % static_cast<ssize_t>(sizeof(int32_t)), 0);
        reports.insert(reports.end(), buffer, buffer + n / sizeof(int32_t));
    }
}

// What a key must hold: its last reported value, or the one write that may
// have finished after the last report.
struct Expected {
    std::optional<int32_t> reported;
    std::optional<int32_t> maybeNewer;
};

std::optional<int32_t> stored(const SettingsStore& store, int key) {
    if (key == kBoolKey) {
        bool a = store.getBool(kNames[key], false), b = store.getBool(kNames[key], true);
        return a == b ? std::optional<int32_t>(a) : std::nullopt;
    }
    int32_t a = store.getInt(kNames[key], 0), b = store.getInt(kNames[key], 1);
    return a == b ? std::optional<int32_t>(a) : std::nullopt;
}

std::string show(std::optional<int32_t> v) {
    return v ? std::to_string(*v) : "absent";
}

} // namespace

TEST(StoreKill, AWriteThatReturnedSurvivesSigkill) {
    constexpr int kRounds = 200;
    constexpr uint32_t kSeed = 20261223;
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir / "settings.sqlite";
    std::mt19937 random(kSeed);
    // Half the kills come at a random moment after the start, mostly while
    // the child opens (or creates) the store; the others at a random moment
    // after its first write returned, among the writes.
    std::uniform_int_distribution<int> delayUs(0, 20000);
    std::bernoulli_distribution amongWrites(0.5);
    std::optional<int32_t> known[kKeys];

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round));
        const int32_t base = round * 1000000;
        int pipeFds[2];
        ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            writeUntilKilled(path, base, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        std::vector<int32_t> reports;
        if (amongWrites(random)) {
            collect(pipeFds[0], reports,
                    std::chrono::steady_clock::now() + std::chrono::seconds(10), 1);
            EXPECT_FALSE(reports.empty()) << "no write returned within 10 s";
        }
        collect(pipeFds[0], reports,
                std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        collect(pipeFds[0], reports, std::nullopt);
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;

        Expected expected[kKeys];
        for (int k = 0; k < kKeys; ++k)
            expected[k].reported = known[k];
        for (size_t n = 0; n < reports.size(); ++n) {
            ASSERT_EQ(reports[n], static_cast<int32_t>(n)) << "reports arrive in order";
            int32_t i = reports[n];
            expected[i % kKeys].reported = i % kKeys == kBoolKey ? boolValue(i) : intValue(base, i);
        }
        int32_t next = static_cast<int32_t>(reports.size());
        expected[next % kKeys].maybeNewer =
            next % kKeys == kBoolKey ? boolValue(next) : intValue(base, next);

        LogCapture log("settings");
        SettingsStore store(path);
        ASSERT_TRUE(store.isPersistent());
        for (const auto& line : log.lines())
            ADD_FAILURE() << "reopening after the kill logged: " << line;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos)
                << "a temporary file outlived the reopening: " << entry.path();
        for (int k = 0; k < kKeys; ++k) {
            std::optional<int32_t> now = stored(store, k);
            bool ok = now == expected[k].reported ||
                      (expected[k].maybeNewer && now == expected[k].maybeNewer);
            ASSERT_TRUE(ok) << kNames[k] << " holds " << show(now) << ", last reported "
                            << show(expected[k].reported) << ", possibly newer "
                            << show(expected[k].maybeNewer);
            known[k] = now;
        }
    }
}
