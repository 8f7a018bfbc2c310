// A frame whose own work takes too long is a fault of the run, named by its
// screen and its input; the longest frame is in the stats either way.
#include "SimRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string err;
    std::string trace;
};

Outcome runWith(const std::string& script, const std::string& budget) {
    namespace fs = std::filesystem;
    fs::path dir =
        fs::temp_directory_path() / ("kuri-budget-" + std::to_string(::getpid()) + "-" + budget);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    std::string cmd = std::string("'") + KURI_SIM + "' --seed 1 --start HelpScene --trace '" +
                      (dir / "trace.jsonl").string() + "'";
    if (!budget.empty()) cmd += " --frame-budget " + budget;
    cmd += " '" + (dir / "script.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
    Outcome out;
    int raw = std::system(cmd.c_str());
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream err(dir / "err.txt"), trace(dir / "trace.jsonl");
    out.err.assign(std::istreambuf_iterator<char>(err), {});
    out.trace.assign(std::istreambuf_iterator<char>(trace), {});
    fs::remove_all(dir);
    return out;
}

} // namespace

TEST(FrameBudget, AFrameOverTheBudgetFailsTheRunNamingItsScreenAndInput) {
    // The tap's first frame (its touch down) is the one that stalls.
    const std::string script = "frames 5\nstall 0.3\ntap 160 240\nstats\n";
    Outcome over = runWith(script, "100");
    EXPECT_EQ(over.status, 1) << over.err;
    EXPECT_NE(over.err.find("frame 6 took "), std::string::npos) << over.err;
    EXPECT_NE(over.err.find(" ms on HelpScene (input: down 160 240), more than the frame budget "
                            "of 100 ms"),
              std::string::npos)
        << over.err;

    // Without a budget the run goes on; its stats name the longest frame.
    Outcome free = runWith(script, "");
    EXPECT_EQ(free.status, 0) << free.err;
    auto at = free.trace.find("\"longest_frame_ms\":");
    ASSERT_NE(at, std::string::npos) << free.trace;
    EXPECT_GE(std::atof(free.trace.c_str() + at + 19), 300.0);
}
