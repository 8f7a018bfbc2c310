// One steady frame of the engine: input, queue, schedules, actions and the
// draw list, over a scene the size of the play screen. Also counts heap
// allocations per frame, which must stay at zero once the scene is warm.

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/backends/sdl/TtfRasterizer.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Label.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/Texture.h"
#include "support/HeapCounter.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kSprites = 60;
constexpr int kAnimated = 8;
constexpr int kLabels = 6;

/// The play screen's load: sprites on a layer, some swaying or pulsing, a
/// few labels (set to the same text every frame, so rasterised once), a
/// per-frame step and a 0.2 s timer.
struct BusyScene {
    std::vector<Label*> labels;
    std::vector<std::string> texts;
    int steps = 0, ticks = 0, rounds = 0;

    RefPtr<Scene> build() {
        auto scene = Scene::create();
        auto layer = Layer::create();
        scene->addChild(layer);
        RefPtr<Texture> textures[3] = {Texture::createSolid(140, 140, {120, 80, 40, 255}),
                                       Texture::createSolid(64, 64, {40, 160, 40, 255}),
                                       Texture::createSolid(640, 960, {200, 200, 255, 255})};
        for (int i = 0; i < kSprites; ++i) {
            auto sprite = Sprite::createWithTexture(textures[i % 3]);
            sprite->setPosition(static_cast<float>(i % 10) * 32 + 16,
                                static_cast<float>(i / 10) * 80 + 40);
            layer->addChild(sprite, i % 4);
            if (i < kAnimated) {
                RefPtr<FiniteTimeAction> body =
                    i % 2 == 0
                        ? RefPtr<FiniteTimeAction>(Sequence::create(
                              {RotateTo::create(0.6f, 10), RotateTo::create(0.6f, -10)}))
                        : RefPtr<FiniteTimeAction>(Sequence::create(
                              {ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.1f, 1.0f),
                               CallFunc::create([this] { ++rounds; }), DelayTime::create(0.1f)}));
                sprite->runAction(RepeatForever::create(body));
            }
        }
        for (int i = 0; i < kLabels; ++i) {
            texts.push_back(std::to_string(1000 * (i + 1)));
            auto label = Label::createWithSystemFont(texts.back(), "sans", 16);
            label->setPosition(60, 460 - 20.0f * static_cast<float>(i));
            layer->addChild(label, 10);
            labels.push_back(label.get());
        }
        Layer* screen = layer.get();
        screen->schedule([this](float) { ++steps; }, "nextFrame");
        screen->schedule([this](float) { ++ticks; }, "onTimer", 0.2f);
        return scene;
    }

    /// What a screen does each frame besides the engine: set its labels.
    void refreshLabels() {
        for (int i = 0; i < kLabels; ++i)
            labels[i]->setString(texts[i]);
    }
};

void BM_EngineFrame(benchmark::State& state) {
    auto& director = Director::instance();
    director.reset();
    director.setDesignResolution({320, 480});
    director.setContentScaleFactor(2);
    director.setAnimationInterval(1.0 / 60);
    // Real text pictures when the fonts are there; the labels still hold
    // their text (and draw nothing) when they are not.
    FileUtils::instance().setResourceRoot(KURI_RESOURCE_DIR);
    sdl::SdlImageDecoder::install();
    sdl::TtfRasterizer::install();
    BusyScene busy;
    director.runWithScene(busy.build());
    // Warm up: every container reaches its steady size.
    for (int i = 0; i < 300; ++i) {
        busy.refreshLabels();
        director.mainLoop();
    }

    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = kuri::bench::heapAllocations();
        busy.refreshLabels();
        director.mainLoop();
        allocations += kuri::bench::heapAllocations() - before;
        benchmark::DoNotOptimize(director.drawList().size());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["quads"] = static_cast<double>(director.drawList().size());
    director.reset();
    sdl::TtfRasterizer::uninstall();
    sdl::SdlImageDecoder::uninstall();
}
BENCHMARK(BM_EngineFrame)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
