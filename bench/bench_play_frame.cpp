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
//
// A third program steps the same bare world on the system's shared Box2D
// (timers on, as Debian builds it): system_bare_ns, and system_ratio (the
// game against it: what a player gains from the project's Box2D). The
// bounds beside the ratios are ratio_bound and system_ratio_bound.

#include "bare/BarePlayWorld.h"
#include "bare/SystemBareWorld.h"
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
// The play frame's bounds: against the bare twin on the same Box2D, and
// against the bare program on the system's Box2D.
constexpr double kRatioBound = 1.25;
constexpr double kSystemRatioBound = 0.8;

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
    // Without its pictures the screen draws nothing, and both sides of the
    // ratio would lack the quads' work.
    if (play.quads() == 0) {
        state.SkipWithError("the play screen drew nothing (are its pictures built?)");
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
#ifdef KURI_SYSTEM_BARE_WORLD
    kuri::bench::SystemBareWorld systemBare(KURI_SYSTEM_BARE_WORLD, static_cast<int>(play.quads()));
    if (!systemBare.loaded()) {
        state.SkipWithError(systemBare.error().c_str());
        return;
    }
    for (int i = 0; i < kFlying; ++i) {
        b2Body* body = play.flyingBody(i);
        systemBare.addFlyingBody(body->GetPosition().x, body->GetPosition().y, body->GetAngle(),
                                 body->GetLinearVelocity().x, body->GetLinearVelocity().y,
                                 body->GetAngularVelocity());
    }
    float systemProfiled = 0;
    for (int i = 0; i < 600; ++i) {
        systemBare.frame();
        systemProfiled += systemBare.profiledStepMs();
    }
    // The system's Box2D times its steps; a zero says the module's calls went
    // to the project's Box2D instead.
    if (systemProfiled == 0 || bare.profiledStepMs() != 0) {
        state.SkipWithError("the bare worlds do not run on the Box2D builds they are named for");
        return;
    }
#endif

    using Clock = std::chrono::steady_clock;
    static std::array<double, kMaxBlocks> gameBlocks, bareBlocks, ratios;
    static std::array<double, kMaxBlocks> systemBlocks, systemRatios;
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
#ifdef KURI_SYSTEM_BARE_WORLD
        for (int i = 0; i < kBlock; ++i)
            systemBare.frame();
#endif
        auto t3 = Clock::now();
        benchmark::DoNotOptimize(play.quads());
        benchmark::DoNotOptimize(bare.quads());
        if (blocks < kMaxBlocks) {
            gameBlocks[blocks] = std::chrono::duration<double, std::nano>(t1 - t0).count() / kBlock;
            bareBlocks[blocks] = std::chrono::duration<double, std::nano>(t2 - t1).count() / kBlock;
            systemBlocks[blocks] =
                std::chrono::duration<double, std::nano>(t3 - t2).count() / kBlock;
            ratios[blocks] = gameBlocks[blocks] / bareBlocks[blocks];
            systemRatios[blocks] =
                systemBlocks[blocks] > 0 ? gameBlocks[blocks] / systemBlocks[blocks] : 0;
            ++blocks;
        }
    }
    double frames = static_cast<double>(state.iterations()) * kBlock;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["game_ns"] = median(gameBlocks, blocks);
    state.counters["bare_ns"] = median(bareBlocks, blocks);
    state.counters["ratio"] = median(ratios, blocks);
    state.counters["ratio_bound"] = kRatioBound;
#ifdef KURI_SYSTEM_BARE_WORLD
    state.counters["system_bare_ns"] = median(systemBlocks, blocks);
    state.counters["system_ratio"] = median(systemRatios, blocks);
    state.counters["system_ratio_bound"] = kSystemRatioBound;
#endif
    state.counters["quads"] = static_cast<double>(play.quads());
    state.counters["bare_quads"] = bare.quadCount();
}
BENCHMARK(BM_PlayFrame)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
