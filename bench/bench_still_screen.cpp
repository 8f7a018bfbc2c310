// The CPU a still screen costs: `kuri --start SCREEN` (help, title,
// collection) is left alone to settle for 3 s, then its CPU time over the
// next 10 s is read from /proc (cpu_pct: percent of one core), beside
// `bare_wait_events` measured the same way (a window that presented once and
// only waits for events: bare_cpu_pct), and the bound of 1 % (bound_pct).
// presents_per_s is what kuri presented a second over its whole run: a
// frame that changes nothing presents nothing. The play (FallLayer, the
// autoplay player throwing) is measured too; it must keep presenting 60
// frames a second once it has begun (after the opening and the how-to
// panel): play_presents_per_s counts the presents from frame 600 to frame
// 1200 (two runs that quit there), beside
// play_bound_per_s. Needs a display (`make bench` starts one with xvfb-run).

#include "support/ChildRun.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double kSettleS = 3, kMeasureS = 10, kBoundPct = 1;
constexpr int kFps = 60;

/// utime + stime of `pid`, in seconds; negative when it cannot be read.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t end = stat.rfind(')');
    if (end == std::string::npos) return -1;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // Fields 3 on after the name; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) stime = std::atoll(field.c_str());
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Still {
    double cpuPct = -1;
    std::string output;
};

/// Runs `argv`, lets it settle, measures its CPU, then asks it to quit.
Still measure(const std::vector<std::string>& argv) {
    Still result;
    char path[] = "/tmp/kuri-bench-still-XXXXXX";
    int out = mkstemp(path);
    if (out < 0) return result;
    std::vector<std::string> copy = argv;
    std::vector<char*> args;
    for (std::string& a : copy)
        args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, out, 2);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out);
    if (rc == 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(kSettleS));
        double before = cpuSeconds(pid);
        std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureS));
        double after = cpuSeconds(pid);
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        if (before >= 0 && after >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            result.cpuPct = 100 * (after - before) / kMeasureS;
    }
    std::ifstream in(path);
    result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(path);
    return result;
}

/// Frames run and presented, from kuri's last line about them.
bool framesOf(const std::string& output, long long& run, long long& presented) {
    size_t at = output.rfind(" frames run, ");
    if (at == std::string::npos) return false;
    size_t start = at;
    while (start > 0 && output[start - 1] >= '0' && output[start - 1] <= '9')
        --start;
    return std::sscanf(output.c_str() + start, "%lld frames run, %lld presented", &run,
                       &presented) == 2;
}

bool hasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void BM_StillScreen(benchmark::State& state, const char* screen, bool autoplay) {
    if (!hasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const std::string store = "/tmp/kuri-bench-still-" + std::to_string(getpid()) + ".sqlite";
    std::vector<std::string> argv = {KURI_GAME, "--verbose", "--start", screen, "--store", store};
    if (autoplay) argv.push_back("--autoplay");
    Still game, bare;
    for (auto _ : state) {
        game = measure(argv);
        bare = measure({KURI_BARE_WAIT_EVENTS});
    }
    std::remove(store.c_str());
    std::remove((store + ".lock").c_str());
    long long run = 0, presented = 0;
    if (game.cpuPct < 0 || bare.cpuPct < 0 || !framesOf(game.output, run, presented)) {
        state.SkipWithError(game.cpuPct < 0 ? "kuri failed" : "bare_wait_events failed");
        return;
    }
    state.counters["cpu_pct"] = game.cpuPct;
    state.counters["bare_cpu_pct"] = bare.cpuPct;
    if (!autoplay) state.counters["bound_pct"] = kBoundPct;
    const double seconds = kSettleS + kMeasureS;
    state.counters["presents_per_s"] = static_cast<double>(presented) / seconds;
    state.counters["frames_per_s"] = static_cast<double>(run) / seconds;
    if (!autoplay) return;
    // Presents of the play's frames 600 to 1200: runs quitting after each.
    long long presentedAt[2] = {0, 0};
    const int frames[2] = {10 * kFps, 20 * kFps};
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> quitting = argv;
        quitting.insert(quitting.end(), {"--quit-after-frames", std::to_string(frames[i])});
        kuri::bench::ChildRun child = kuri::bench::runChild(quitting);
        std::remove(store.c_str());
        std::remove((store + ".lock").c_str());
        if (!child.ok || !framesOf(child.output, run, presentedAt[i])) {
            state.SkipWithError("kuri failed to play");
            return;
        }
    }
    state.counters["play_presents_per_s"] =
        static_cast<double>(presentedAt[1] - presentedAt[0]) * kFps / (frames[1] - frames[0]);
    state.counters["play_bound_per_s"] = kFps;
}
BENCHMARK_CAPTURE(BM_StillScreen, help, "HelpScene", false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_StillScreen, title, "TopScene", false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_StillScreen, collection, "CollectionScene", false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_StillScreen, play, "FallLayer", true)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
