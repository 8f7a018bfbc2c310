// A year of the bare play model, played by the autoplay player's
// FlingPlayer with no screen, no director and no resource pack: twelve
// month ends, a new play after each ending, each play given six months.
// Reports frames per second of the model and the player together, the
// share of the time the player spends, the time a year takes against its
// 60 frames a second (times_real_time), and heap allocations per frame of
// the model alone (model_allocs_per_frame), which a steady month keeps at
// zero.

#include "FlingPlayer.h"
#include "ModelInput.h"
#include "support/HeapCounter.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <memory>

namespace {

uint64_t state = 1;
uint32_t draw() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
}

struct Ends : PlayListener {
    void onPlayEvent(const PlayEvent& event) override {
        if (event.kind == PlayEvent::Kind::MonthEnded) ++ends;
    }
    int ends = 0;
};

void BM_PlayModelYear(benchmark::State& bench) {
    int64_t frames = 0;
    double seconds = 0, playerSeconds = 0;
    uint64_t modelAllocations = 0;
    for (auto _ : bench) {
        state = static_cast<uint64_t>(bench.range(0));
        Ends ends;
        int month = 3;
        auto start = std::chrono::steady_clock::now();
        while (ends.ends < 12) {
            PlayModel play(127, month, month % 2 == 0, &draw);
            play.setListener(&ends);
            ModelInput input(play);
            FlingPlayer player;
            player.reset(&play, 6, 1.0f / 60);
            play.begin();
            while (!play.isEnded() && ends.ends < 12) {
                auto before = std::chrono::steady_clock::now();
                player.frame(input, play);
                playerSeconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - before)
                        .count();
                uint64_t heap = kuri::bench::heapAllocations();
                input.step();
                modelAllocations += kuri::bench::heapAllocations() - heap;
                ++frames;
            }
            month = play.month();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bench.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
    bench.counters["times_real_time"] = static_cast<double>(frames) / 60 / seconds;
    bench.counters["player_share"] = playerSeconds / seconds;
    bench.counters["model_allocs_per_frame"] =
        static_cast<double>(modelAllocations) / static_cast<double>(frames);
}

} // namespace

BENCHMARK(BM_PlayModelYear)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
