// Start-up of the desktop game against a bare SDL2 program: each iteration
// runs `bare_first_frame` (a window, the splash picture drawn, one presented
// frame, quit) and then `kuri --quit-after-frames 1` (launch, the splash
// shown before the game module is loaded, the game's first frame, quit),
// both as fresh processes, and times each from spawn to the line "first
// frame presented" on its output: kuri_ms, bare_ms (medians) and the
// median of the pairs' ratios against its bound. Interleaving them, and
// taking medians, makes the ratio hold up on a busy machine.
// Needs a display (`make bench` starts one with xvfb-run when there is
// none).
//
// The same pair by hand:
//   hyperfine -N -w 3 'build/bench/bare_first_frame build/resources/res/splash.png'
//     'build/apps/kuri/kuri --verbose --quit-after-frames 1 --store /tmp/kuri-ff.sqlite'
//   (one line, under xvfb-run -a when there is no display)

#include "support/ChildRun.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using kuri::bench::ChildRun;

// kuri's first frame may take this many times the bare program's.
constexpr double kBound = 1.1;
using kuri::bench::runChild;

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Seconds from spawning `argv` to the line "first frame presented" in its
// output, or a negative number when it could not run, never said
// so or failed.
double secondsToFirstFrame(const std::vector<std::string>& argv) {
    double seconds = -1;
    auto start = std::chrono::steady_clock::now();
    ChildRun run = runChild(argv, [&](const std::string& output) {
        if (seconds < 0 && output.find("first frame presented") != std::string::npos)
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    return run.ok ? seconds : -1;
}

void BM_FirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    std::string store = "/tmp/kuri-bench-first-frame-" + std::to_string(getpid()) + ".sqlite";
    std::vector<double> bare, game, ratios;
    for (auto _ : state) {
        double b = secondsToFirstFrame({KURI_BARE_FIRST_FRAME, KURI_FIRST_PICTURE});
        // The line waited for is a debug line: shown with --verbose only.
        double g = secondsToFirstFrame(
            {KURI_GAME, "--verbose", "--quit-after-frames", "1", "--store", store});
        if (b < 0 || g < 0) {
            state.SkipWithError(b < 0 ? "bare_first_frame failed" : "kuri failed");
            break;
        }
        bare.push_back(b);
        game.push_back(g);
        ratios.push_back(g / b);
        state.SetIterationTime(g);
    }
    std::remove(store.c_str());
    std::remove((store + ".lock").c_str());
    state.counters["bare_ms"] = 1000 * median(bare);
    state.counters["kuri_ms"] = 1000 * median(game);
    state.counters["ratio"] = median(ratios);
    state.counters["bound"] = kBound;
}
BENCHMARK(BM_FirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
