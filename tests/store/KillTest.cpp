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
using engine::SettingsWrites;

namespace {

// Write i goes to key i % kKeys; the last key is a boolean.
constexpr int kKeys = 4;
// Writes 3, 7, 11 and so on go to this key.
constexpr int kBoolKey = kKeys - 1;
const char* const kNames[kKeys] = {"count_a", "count_b", "count_c", "flag"};

// The base is the round times a million, so a value tells its origin: write 5 of round 2 stores
// 2000005. The last base, 199000000, fits an int32_t.
int32_t intValue(int32_t base, int32_t i) {
    return base + i;
}
// Flips on each visit to the key: write 3 gives false, write 7 true, write 11 false.
bool boolValue(int32_t i) {
    return (i / kKeys) % 2 == 1;
}

// One value the store reported durable: its key's index and the value.
struct Report {
    int32_t key;
    int32_t value;
};

// The child: writes forever, letting the store work once a "frame" as the
// game does, and reporting each value right after the store said it is durable.
[[noreturn]] void writeUntilKilled(const std::string& path, SettingsWrites writes, int32_t base,
                                   int report) {
    SettingsStore store(path, writes);
    if (!store.isPersistent()) ::_exit(3);
    store.setDurableListener([report](std::string_view key, engine::SettingType, int32_t value) {
        for (int32_t k = 0; k < kKeys; ++k) {
            if (key != kNames[k]) continue;
            Report r{k, value};
            if (::write(report, &r, sizeof r) != sizeof r) ::_exit(4);
        }
    });
    for (int32_t i = 0;; ++i) {
        if (i % kKeys == kBoolKey)
            store.setBool(kNames[kBoolKey], boolValue(i));
        else
            store.setInt(kNames[i % kKeys], intValue(base, i));
        store.poll();
    }
}

// Reads whole reports until `deadline` (or end of file when there is none),
// or until there are `enough`.
void collect(int fd, std::vector<Report>& reports,
             std::optional<std::chrono::steady_clock::time_point> deadline,
             size_t enough = SIZE_MAX) {
    Report buffer[512];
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
        ASSERT_EQ(n % static_cast<ssize_t>(sizeof(Report)), 0);
        reports.insert(reports.end(), buffer, buffer + n / sizeof(Report));
    }
}

// An absent key echoes the default it is asked with, so two different defaults give two different
// answers, while a stored value answers the same twice. No value has to be reserved to mean
// absent.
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

// Kills the writer at random moments, with the values written on the
// caller's frames or on the store's thread (then often with a write in
// flight): whatever the store reported durable is there after reopening.
class StoreKill : public ::testing::TestWithParam<SettingsWrites> {};

TEST_P(StoreKill, AValueReportedDurableSurvivesSigkill) {
    constexpr int kRounds = 200;
    constexpr uint32_t kSeed = 20261223;
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir / "settings.sqlite";
    std::mt19937 random(kSeed);
    // Half the kills come at a random moment after the start, mostly while
    // the child opens (or creates) the store; the others at a random moment
    // after its first value was reported durable.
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
            writeUntilKilled(path, GetParam(), base, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        std::vector<Report> reports;
        if (amongWrites(random)) {
            collect(pipeFds[0], reports,
                    std::chrono::steady_clock::now() + std::chrono::seconds(10), 1);
            EXPECT_FALSE(reports.empty()) << "no value became durable within 10 s";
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

        // Each key's last durable value this round; values of a key only grow.
        std::optional<int32_t> reported[kKeys];
        for (const Report& r : reports) {
            ASSERT_TRUE(r.key >= 0 && r.key < kKeys);
            if (r.key != kBoolKey && reported[r.key]) {
                ASSERT_GT(r.value, *reported[r.key]) << kNames[r.key] << " went backwards";
            }
            reported[r.key] = r.value;
        }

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
            // A value written this round: a later write may have landed
            // after the last report, never an earlier one.
            bool thisRound = now && k != kBoolKey && *now >= base && *now < base + 1000000 &&
                             (*now - base) % kKeys == k;
            bool ok;
            if (k == kBoolKey)
                ok = reported[k] ? now.has_value() : (now == known[k] || now.has_value());
            else if (reported[k])
                ok = thisRound && *now >= *reported[k];
            else
                ok = now == known[k] || thisRound;
            ASSERT_TRUE(ok) << kNames[k] << " holds " << show(now) << ", last reported "
                            << show(reported[k]) << ", before this round " << show(known[k]);
            known[k] = now;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, StoreKill,
                         ::testing::Values(SettingsWrites::OnFrames, SettingsWrites::OnThread),
                         [](const auto& info) {
                             return info.param == SettingsWrites::OnFrames ? "OnFrames"
                                                                           : "OnThread";
                         });
