// One steady frame of the play screen: the frame step (labels, calendar,
// chestnut checks, speech lines), ripening, the physics step and the draw
// list, with all eight chestnuts on the tree and three of them in the air.
// Also counts heap allocations per frame, which must stay at zero.
//
// Interleaved with it, the same run steps the bare program of
// bare/BarePlayWorld.h: a Box2D world with the same bodies stepped the same
// way, plus as many transformed quads as the play frame draws written into
// an array. Each iteration runs a second of frames of each in turn; the
// counters are the median times per frame (game_ns, bare_ns) and the median
// of the blocks' ratios (ratio), so a busy moment of the machine weighs
// little.

#include "bare/BarePlayWorld.h"
#include "support/HeapCounter.h"
#include "support/PlayFrameFixture.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <cstdint>

namespace {

constexpr int kFlying = kuri::bench::PlayFrameFixture::kFlying;
// Frames of each program in one turn: a second of the game.
constexpr int kBlock = 60;
constexpr size_t kMaxBlocks = 1 << 14;

/// The median of the first `n` values (reorders them).
double median(std::array<double, kMaxBlocks>& values, size_t n) {
    if (n == 0) return 0;
    auto mid = values.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(values.begin(), mid, values.begin() + static_cast<std::ptrdiff_t>(n));
    return *mid;
}

void BM_PlayFrame(benchmark::State& state) {
    kuri::bench::PlayFrameFixture play;
    if (!play.open(KURI_RESOURCE_DIR)) {
        state.SkipWithError("no play screen");
        return;
    }

    // The bare program gets the same bodies in the same state: where they
    // are, how they are turned, how fast they fly and spin (one that struck
    // a wall keeps spinning through every lift).
    kuri::bench::BarePlayWorld bare(static_cast<int>(play.quads()));
    for (int i = 0; i < kFlying; ++i) {
        b2Body* body = play.flyingBody(i);
        bare.addFlyingBody(body->GetPosition().x, body->GetPosition().y, body->GetAngle(),
                           body->GetLinearVelocity().x, body->GetLinearVelocity().y,
                           body->GetAngularVelocity());
    }
    for (int i = 0; i < 600; ++i)
        bare.frame();

    using Clock = std::chrono::steady_clock;
    static std::array<double, kMaxBlocks> gameBlocks, bareBlocks, ratios;
    size_t blocks = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = kuri::bench::heapAllocations();
        auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i)
            play.frame();
        auto t1 = Clock::now();
        allocations += kuri::bench::heapAllocations() - before;
        for (int i = 0; i < kBlock; ++i)
            bare.frame();
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(play.quads());
        benchmark::DoNotOptimize(bare.quads());
        if (blocks < kMaxBlocks) {
            gameBlocks[blocks] = std::chrono::duration<double, std::nano>(t1 - t0).count() / kBlock;
            bareBlocks[blocks] = std::chrono::duration<double, std::nano>(t2 - t1).count() / kBlock;
            ratios[blocks] = gameBlocks[blocks] / bareBlocks[blocks];
            ++blocks;
        }
    }
    double frames = static_cast<double>(state.iterations()) * kBlock;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["game_ns"] = median(gameBlocks, blocks);
    state.counters["bare_ns"] = median(bareBlocks, blocks);
    state.counters["ratio"] = median(ratios, blocks);
    state.counters["quads"] = static_cast<double>(play.quads());
    state.counters["bare_quads"] = bare.quadCount();
}
BENCHMARK(BM_PlayFrame)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
