// Peak resident memory, each program a fresh child process:
//
// - kuri-sim over a whole play: launch, the title, a play of the autoplay
//   player to its result screen (sim_peak_mb, against the 50 MB it should
//   stay under: sim_ratio).
// - kuri on the play screen for kFrames frames (`kuri --start FallLayer
//   --quit-after-frames 300`) against bare_pictures, a bare SDL2 program
//   that loads the same pictures into textures and draws them all in every
//   frame as long (kuri_peak_mb, bare_peak_mb, kuri_ratio). The play is not
//   the first (no how-to panel): the chestnuts are on the tree. The pictures
//   are those the play screen has in the texture cache after as many
//   frames, found by building it in this process first. Runs go in pairs,
//   in turn; the figures are medians; kuri_ratio has a bound of 1.1. Needs
//   a display (`make bench` starts one with xvfb-run when there is none).
//
// The same by hand (under xvfb-run -a when there is no display):
//   build/apps/kuri-sim/kuri-sim --store S --set init_play=true QUIT  (QUIT: quit)
//   /usr/bin/time -v build/apps/kuri/kuri --start FallLayer --quit-after-frames 300 --store S
//   /usr/bin/time -v build/bench/bare_pictures 300 PICTURE...
//   /usr/bin/time -v build/apps/kuri-sim/kuri-sim --date 2027-03-01 --seed 1 SCRIPT
//   (SCRIPT: autoplay on / until Result0Scene 7200 / wait 2 / quit)

#include "App/GameApp.h"
#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/backends/sdl/TtfRasterizer.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/SettingsStore.h"
#include "support/ChildRun.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFrames = 300;
constexpr double kSimLimitMb = 50;
// kuri's peak on the play screen may be this many times bare_pictures'.
constexpr double kGameBound = 1.1;

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(),
                     values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

double mb(long kib) {
    return static_cast<double>(kib) / 1024;
}

std::string tempPath(const char* what) {
    return std::string("/tmp/kuri-bench-memory-")
        .append(std::to_string(getpid()))
        .append("-")
        .append(what);
}

/// The files of the pictures the play screen holds after kFrames frames.
std::vector<std::string> playPictures() {
    engine::setLogEcho(false);
    engine::SettingsStore::shared().openInMemory();
    auto& director = engine::Director::instance();
    director.reset();
    auto& files = engine::FileUtils::instance();
    files.setResourceRoot(KURI_RESOURCE_DIR);
    files.clearSearchPaths();
    engine::sdl::SdlImageDecoder::install();
    engine::sdl::TtfRasterizer::install();
    std::vector<std::string> paths;
    {
        auto app = std::make_unique<GameApp>();
        app->saveInitPlay();
        app->setStartScreen("FallLayer");
        app->applicationDidFinishLaunching();
        for (int i = 0; i < kFrames; ++i)
            director.mainLoop();
        for (const std::string& name : engine::TextureCache::instance().names())
            if (std::string full = files.fullPathForFilename(name); !full.empty())
                paths.push_back(full);
        director.reset();
    }
    engine::TextureCache::instance().removeAllTextures();
    engine::sdl::TtfRasterizer::uninstall();
    engine::sdl::SdlImageDecoder::uninstall();
    std::sort(paths.begin(), paths.end());
    return paths;
}

void BM_SimPlayMemory(benchmark::State& state) {
    const std::string script = tempPath("script.txt");
    std::ofstream(script) << "autoplay on\nuntil Result0Scene 7200\nwait 2\nquit\n";
    std::vector<double> peaks;
    for (auto _ : state) {
        kuri::bench::ChildRun run =
            kuri::bench::runChild({KURI_SIM, "--date", "2027-03-01", "--seed", "1", script});
        if (!run.ok) {
            state.SkipWithError(std::string("kuri-sim failed: ").append(run.output).c_str());
            break;
        }
        peaks.push_back(mb(run.peakKiB));
    }
    std::remove(script.c_str());
    state.counters["sim_peak_mb"] = median(peaks);
    state.counters["limit_mb"] = kSimLimitMb;
    state.counters["sim_ratio"] = median(peaks) / kSimLimitMb;
}
BENCHMARK(BM_SimPlayMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_GameMemory(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const std::vector<std::string> pictures = playPictures();
    std::vector<std::string> bare = {KURI_BARE_PICTURES, std::to_string(kFrames)};
    bare.insert(bare.end(), pictures.begin(), pictures.end());
    // A store in which the first play is over: the play starts at once,
    // without the how-to panel.
    const std::string seen = tempPath("seen.sqlite"), store = tempPath("store.sqlite");
    const std::string quit = tempPath("quit.txt");
    std::ofstream(quit) << "quit\n";
    kuri::bench::ChildRun made =
        kuri::bench::runChild({KURI_SIM, "--store", seen, "--set", "init_play=true", quit});
    std::remove(quit.c_str());
    if (!made.ok) {
        state.SkipWithError(std::string("kuri-sim failed: ").append(made.output).c_str());
        return;
    }
    std::vector<double> game, plain, ratios;
    for (auto _ : state) {
        std::filesystem::copy_file(seen, store, std::filesystem::copy_options::overwrite_existing);
        kuri::bench::ChildRun b = kuri::bench::runChild(bare);
        kuri::bench::ChildRun g =
            kuri::bench::runChild({KURI_GAME, "--start", "FallLayer", "--quit-after-frames",
                                   std::to_string(kFrames), "--store", store});
        if (!b.ok || !g.ok) {
            state.SkipWithError((b.ok ? std::string("kuri failed: ").append(g.output)
                                      : std::string("bare_pictures failed: ").append(b.output))
                                    .c_str());
            break;
        }
        plain.push_back(mb(b.peakKiB));
        game.push_back(mb(g.peakKiB));
        ratios.push_back(mb(g.peakKiB) / mb(b.peakKiB));
    }
    for (const std::string& file : {seen, store, store + ".lock", seen + ".lock"})
        std::remove(file.c_str());
    state.counters["pictures"] = static_cast<double>(pictures.size());
    state.counters["kuri_peak_mb"] = median(game);
    state.counters["bare_peak_mb"] = median(plain);
    state.counters["kuri_ratio"] = median(ratios);
    state.counters["bound"] = kGameBound;
}
BENCHMARK(BM_GameMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
