// The simulated year, two ways.
//
// BM_KuriSimAutoplay: kuri-sim itself, as a player runs it, start-up
// included: a process from launch (title screen, fresh store) playing 600 s
// of autoplay through plays and the screens between them. Reports its wall
// time, how many times faster than real time that is (times_real_time)
// beside the bound it must reach (bound_times_real_time).
//
// BM_PlayYear: a whole year of the game's calendar played by kuri-sim's
// autoplay player in this process: twelve month ends (cleared or not, a new
// play starting after each ending), frame by frame as the simulator runs
// them. Reports the wall time of the year beside the time it takes at the
// game's 60 frames a second (real_s) and their ratio (times_real_time),
// frames per second, the share of the time the player spends predicting,
// the flights it simulated, and heap allocations per frame of the game
// alone (the player's own are counted apart). As in kuri-sim, frames do not
// build the draw list (nothing shows them; a screenshot or tree dump builds
// it when it reads it): what is measured is the game's update and the
// player, not drawing, which bench_play_frame measures.

#include "App/GameApp.h"
#include "KuriAutoplayer.h"
#include "View/Play/FallLayer.h"
#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/backends/sdl/TtfRasterizer.h"
#include "engine/director/Director.h"
#include "engine/host/RecordingHostChannel.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/SettingsStore.h"
#include "engine/sim/SimDriver.h"
#include "engine/sim/SimOptions.h"
#include "engine/sim/SimScript.h"
#include "support/ChildRun.h"
#include "support/HeapCounter.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using engine::headless::SimDriver;

constexpr int kMonths = 12;
// Seconds of autoplay kuri-sim plays, and how many times real time it must
// at least go.
constexpr int kAutoplaySeconds = 600;
constexpr double kBoundTimesRealTime = 3000;

/// Removes a settings store and the files SQLite keeps beside it.
void removeStore(const std::filesystem::path& store) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"})
        std::filesystem::remove(store.string() + suffix);
}

/// The autoplay player, with its own allocations and time counted apart
/// from the game's.
class CountingPlayer : public engine::headless::Autoplayer {
public:
    void frame(engine::headless::AutoplayInput& driver) override {
        uint64_t before = kuri::bench::heapAllocations();
        auto start = std::chrono::steady_clock::now();
        player.frame(driver);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += kuri::bench::heapAllocations() - before;
    }
    KuriAutoplayer player;
    uint64_t allocations = 0;
    double seconds = 0;
};

FallLayer* runningPlay() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->children())
        if (auto* play = dynamic_cast<FallLayer*>(child)) return play;
    return nullptr;
}

struct Year {
    int64_t frames = 0;
    double seconds = 0, playerSeconds = 0;
    int cleared = 0, plays = 0, flings = 0;
    int64_t simulated = 0;
    uint64_t gameAllocations = 0;
};

/// One year of play from 1 March 2027 with `seed`; false with the reason
/// in `error` when the simulator does not start.
bool playYear(uint64_t seed, Year& year, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path store =
        fs::temp_directory_path() / ("kuri-bench-year-" + std::to_string(::getpid()) + ".sqlite");
    removeStore(store);

    engine::headless::SimOptions options;
    options.resources = KURI_RESOURCE_DIR;
    options.store = store.string();
    options.startTime = engine::headless::parseLocalDateTime("2027-03-01").value_or(0);
    options.seed = seed;
    options.start = "FallLayer";

    CountingPlayer player;
    {
        SimDriver driver(options);
        if (!driver.open(error)) return false;
        engine::SettingsStore::openShared(options.store);
        engine::sdl::SdlImageDecoder::install();
        engine::sdl::TtfRasterizer::install();
        engine::TextureCache::instance().setDecodeOnUse(true);
        engine::HostChannel::setCurrent(std::make_unique<engine::RecordingHostChannel>(nullptr));
        driver.setAutoplayer(&player);
        GameApp app;
        app.setStartScreen(options.start);
        if (!driver.launch(app, error)) return false;
        engine::headless::SimScript script;
        std::istringstream text("autoplay on\n");
        if (!script.parse(text, error) || driver.run(script).status != 0) return false;

        // Count month ends as the play screens go through them.
        auto start = std::chrono::steady_clock::now();
        const FallLayer* seen = nullptr;
        bool wasPlaying = false;
        int ends = 0;
        while (ends < kMonths) {
            uint64_t before = kuri::bench::heapAllocations();
            uint64_t playerBefore = player.allocations;
            if (!driver.stepFrame()) {
                error = "a frame did not finish";
                return false;
            }
            year.gameAllocations +=
                kuri::bench::heapAllocations() - before - (player.allocations - playerBefore);
            ++year.frames;
            FallLayer* play = runningPlay();
            if (play != seen) {
                seen = play;
                wasPlaying = play && play->model() && play->model()->isPlaying();
                if (play) ++year.plays;
                continue;
            }
            if (!play || !play->model()) continue;
            const PlayModel& model = *play->model();
            if (wasPlaying && !model.isPlaying()) {
                ++ends;
                if (!model.isEnded()) ++year.cleared;
            }
            wasPlaying = model.isPlaying();
        }
        year.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        driver.finish();
    }
    year.flings = player.player.flings();
    year.simulated = player.player.simulatedFlights();
    year.playerSeconds = player.seconds;
    engine::TextureCache::instance().setDecodeOnUse(false);
    engine::sdl::TtfRasterizer::uninstall();
    engine::sdl::SdlImageDecoder::uninstall();
    removeStore(store);
    return true;
}

void BM_PlayYear(benchmark::State& state) {
    Year year;
    for (auto _ : state) {
        year = {};
        std::string error;
        if (!playYear(static_cast<uint64_t>(state.range(0)), year, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["frames"] = static_cast<double>(year.frames);
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(year.frames) *
                                                            static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate);
    state.counters["months_cleared"] = year.cleared;
    state.counters["plays"] = year.plays;
    state.counters["flings"] = year.flings;
    state.counters["simulated_flights"] = static_cast<double>(year.simulated);
    // The game's own clock runs 60 frames a second: how many times faster
    // than that the year went.
    state.counters["real_s"] = static_cast<double>(year.frames) / 60;
    state.counters["times_real_time"] = static_cast<double>(year.frames) / 60 / year.seconds;
    state.counters["player_share"] = year.playerSeconds / year.seconds;
    state.counters["game_allocs_per_frame"] =
        static_cast<double>(year.gameAllocations) / static_cast<double>(year.frames);
}
void BM_KuriSimAutoplay(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path script =
        fs::temp_directory_path() / ("kuri-bench-autoplay-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(script) << "autoplay on\nwait " << kAutoplaySeconds << "\n";
    const std::vector<std::string> argv = {KURI_SIM,
                                           "--resources",
                                           KURI_RESOURCE_DIR,
                                           "--date",
                                           "2027-03-01",
                                           "--seed",
                                           std::to_string(state.range(0)),
                                           script.string()};
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const kuri::bench::ChildRun run = kuri::bench::runChild(argv);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!run.ok) {
            state.SkipWithError(("kuri-sim failed: " + run.output).c_str());
            break;
        }
    }
    fs::remove(script);
    state.counters["wall_s"] = seconds;
    state.counters["times_real_time"] = kAutoplaySeconds / seconds;
    state.counters["bound_times_real_time"] = kBoundTimesRealTime;
}
BENCHMARK(BM_KuriSimAutoplay)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);

BENCHMARK(BM_PlayYear)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
