// One steady frame of the play screen: the frame step (labels, calendar,
// chestnut checks, speech lines), ripening, the physics step and the draw
// list, with all eight chestnuts on the tree and three of them in the air.
// Also counts heap allocations per frame, which must stay at zero.

#include "App/GameApp.h"
#include "View/Play/FallLayer.h"
#include "View/Play/PhysicsSprite.h"
#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/backends/sdl/TtfRasterizer.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/settings/SettingsStore.h"
#include "support/HeapCounter.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>

/// The benchmark's way past the play screen's const accessors: it flings
/// chestnuts and holds the calendar mid-day.
struct FallLayerTestPeer {
    static KuriSprite* chestnut(FallLayer* play, size_t index) {
        return play->arrKuris_.at(index).get();
    }
    static b2World* world(FallLayer* play) { return play->world_.get(); }
    static void holdDay(FallLayer* play, int dayFrames) { play->dayFrameCount_ = dayFrames; }
};

namespace {

using Peer = FallLayerTestPeer;
constexpr int kFlying = 3;

FallLayer* runningPlay() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    return scene && !scene->children().empty() ? dynamic_cast<FallLayer*>(scene->children()[0])
                                               : nullptr;
}

/// Keeps the play in one state: the calendar held mid-day, and the flying
/// chestnuts lifted back up before they come down, so no month ends and no
/// chestnut lands while the frames are measured.
void holdSteady(FallLayer* play) {
    Peer::holdDay(play, 5);
    for (int i = 0; i < kFlying; ++i) {
        b2Body* body = Peer::chestnut(play, static_cast<size_t>(i))->physicsSprite->getBody();
        if (body->GetPosition().y < 2) {
            body->SetTransform(b2Vec2(body->GetPosition().x, 7), 0);
            body->SetLinearVelocity(b2Vec2(0, 0));
        }
    }
}

void BM_PlayFrame(benchmark::State& state) {
    engine::setLogEcho(false);
    engine::SettingsStore::shared().openInMemory();
    auto& director = engine::Director::instance();
    director.reset();
    engine::FileUtils::instance().setResourceRoot(KURI_RESOURCE_DIR);
    engine::FileUtils::instance().clearSearchPaths();
    engine::sdl::SdlImageDecoder::install();
    engine::sdl::TtfRasterizer::install();
    engine::Random::seed(11);
    std::time_t start = 1806580800; // a day in the middle of a month
    engine::Clock::setSource([start] { return start; });

    auto app = std::make_unique<GameApp>();
    app->saveInitPlay();
    app->setStartScreen("FallLayer");
    app->applicationDidFinishLaunching();
    FallLayer* play = runningPlay();
    if (!play) {
        state.SkipWithError("no play screen");
        return;
    }
    // The opening, then the eight chestnuts; the first three are flung.
    for (int i = 0; i < 252 + 8 * 30; ++i)
        director.mainLoop();
    for (int i = 0; i < kFlying; ++i) {
        KuriSprite* kuri = Peer::chestnut(play, static_cast<size_t>(i));
        kuri->stage = 2;
        kuri->createPsp(Peer::world(play));
        kuri->move(90);
    }
    // Warm up: every container reaches its steady size.
    for (int i = 0; i < 600; ++i) {
        holdSteady(play);
        director.mainLoop();
    }

    uint64_t allocations = 0;
    for (auto _ : state) {
        holdSteady(play);
        uint64_t before = kuri::bench::heapAllocations();
        director.mainLoop();
        allocations += kuri::bench::heapAllocations() - before;
        benchmark::DoNotOptimize(director.drawList().size());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["quads"] = static_cast<double>(director.drawList().size());
    director.reset();
    app.reset();
    engine::sdl::TtfRasterizer::uninstall();
    engine::sdl::SdlImageDecoder::uninstall();
    engine::Clock::setSource({});
    engine::Random::useSystem();
}
BENCHMARK(BM_PlayFrame)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
