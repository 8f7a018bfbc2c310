// A short input storm over every screen of the table, from a first launch
// and from a player's progress (with the autoplay player at times), then a
// replay of its record by kuri-sim, which must trace exactly what the
// storm's run traced.
#include "App/ScreenRegistry.h"
#include "ScreenStorm.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> tableScreens() {
    std::vector<std::string> names;
    for (size_t i = 0; i < ScreenRegistry::count(); ++i)
        names.emplace_back(ScreenRegistry::nameAt(i));
    return names;
}

// STORM_SEED picks other storms; each case gets its own seed from it.
uint64_t baseSeed() {
    const char* text = std::getenv("STORM_SEED");
    return text && *text ? std::strtoull(text, nullptr, 10) : 1;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A screen of the table, and whether the run starts from a player's progress.
using Case = std::tuple<std::string, bool>;

class Storm : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kuri-storm-" + std::to_string(::getpid()) + "-" + std::get<0>(GetParam()) +
                (std::get<1>(GetParam()) ? "-progress" : "-first"));
        fs::create_directories(dir_);
    }
    // STORM_KEEP keeps the record and both traces for a look.
    void TearDown() override {
        if (!std::getenv("STORM_KEEP")) fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_P(Storm, LeavesNoFaultAndReplays) {
    const auto& [screen, progress] = GetParam();
    ScreenStorm::Settings settings;
    settings.screen = screen;
    // progressFor() reads a player's progress into odd seeds.
    settings.seed = baseSeed() * 1000 + std::hash<std::string>{}(screen) % 500 * 2 + progress;
    settings.sets = ScreenStorm::progressFor(settings.seed);
    // A player with progress also lets the autoplay player play at times.
    settings.autoplay = progress;
    settings.frames = 20 * 60;
    settings.record = (dir_ / "storm.txt").string();
    settings.trace = (dir_ / "storm.jsonl").string();
    const std::string replay = ScreenStorm::replayCommand(settings, KURI_SIM);
    ScreenStorm::Outcome out = ScreenStorm::run(settings);
    ASSERT_TRUE(out.ok) << out.failure << "\nseed " << settings.seed << "; replay: " << replay;
    // At least one input a second on average: the storm did not stall (the
    // autoplay player's turns are long and quiet).
    if (!progress) {
        EXPECT_GT(out.counts.total(), settings.frames / 60);
    }

    // The record replays the same run in a fresh kuri-sim, trace for trace.
    std::ofstream(settings.record, std::ios::app) << "expect " << out.endScreen << "\n";
    const fs::path trace = dir_ / "replay.jsonl", err = dir_ / "stderr.txt";
    std::string cmd = ScreenStorm::replayCommand(settings, std::string(KURI_SIM) + " --trace '" +
                                                               trace.string() + "'") +
                      " 2>'" + err.string() + "'";
    int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "replay: " << replay << "\n"
                                                         << readFile(err);
    EXPECT_TRUE(readFile(trace) == readFile(settings.trace))
        << "the replay traced another run; replay: " << replay;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, Storm,
                         ::testing::Combine(::testing::ValuesIn(tableScreens()), ::testing::Bool()),
                         [](const auto& info) {
                             return std::get<0>(info.param) +
                                    (std::get<1>(info.param) ? "_Progress" : "_FirstLaunch");
                         });

} // namespace
