// A short input storm over every screen of the table, then a replay of its
// record by kuri-sim, which must end on the same screen.
#include "App/ScreenRegistry.h"
#include "ScreenStorm.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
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

// STORM_SEED picks other storms; each screen gets its own seed from it.
uint64_t baseSeed() {
    const char* text = std::getenv("STORM_SEED");
    return text && *text ? std::strtoull(text, nullptr, 10) : 1;
}

class Storm : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kuri-storm-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(Storm, LeavesNoFaultAndReplays) {
    ScreenStorm::Settings settings;
    settings.screen = GetParam();
    settings.seed = baseSeed() * 1000 + std::hash<std::string>{}(settings.screen) % 1000;
    settings.frames = 20 * 60;
    settings.record = (dir_ / "storm.txt").string();
    const std::string replay = ScreenStorm::replayCommand(settings, KURI_SIM);
    ScreenStorm::Outcome out = ScreenStorm::run(settings);
    ASSERT_TRUE(out.ok) << out.failure << "\nseed " << settings.seed << "; replay: " << replay;
    // At least one input a second on average: the storm did not stall.
    EXPECT_GT(out.counts.total(), settings.frames / 60);

    // The record replays the same run in kuri-sim, to the same screen.
    std::ofstream(settings.record, std::ios::app) << "expect " << out.endScreen << "\n";
    std::string cmd = replay + " 2>'" + (dir_ / "stderr.txt").string() + "'";
    int raw = std::system(cmd.c_str());
    std::ifstream err(dir_ / "stderr.txt");
    std::string why((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "replay: " << replay << "\n" << why;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, Storm, ::testing::ValuesIn(tableScreens()),
                         [](const auto& info) { return info.param; });

} // namespace
