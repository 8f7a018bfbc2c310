// A label whose text is set every frame. Setting the same text must cost
// only the comparison: the rasterise count stays at one. Setting a new text
// each frame is the contrast.

#include "engine/backends/sdl/TtfRasterizer.h"
#include "engine/director/Director.h"
#include "engine/node/Label.h"
#include "engine/node/Scene.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace engine;

struct LabelOnStage {
    LabelOnStage() {
        sdl::TtfRasterizer::install();
        auto& d = Director::instance();
        d.reset();
        d.setDesignResolution({320, 480});
        d.setContentScaleFactor(2);
        auto scene = Scene::create();
        // The system font is present on every machine.
        label = Label::createWithSystemFont("12,345", "sans", 24);
        label->setPosition(160, 240);
        scene->addChild(label);
        d.runWithScene(scene);
        d.mainLoop();
    }
    ~LabelOnStage() {
        Director::instance().reset();
        sdl::TtfRasterizer::uninstall();
    }
    RefPtr<Label> label;
};

void BM_LabelSameTextEveryFrame(benchmark::State& state) {
    LabelOnStage s;
    const std::string text = "12,345";
    for (auto _ : state) {
        s.label->setString(text);
        s.label->updateTexture();
        benchmark::DoNotOptimize(s.label->texture());
    }
    state.counters["rasterizeCount"] = s.label->rasterizeCount();
    if (s.label->rasterizeCount() != 1) state.SkipWithError("the same text was rasterised again");
}
BENCHMARK(BM_LabelSameTextEveryFrame)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LabelNewTextEveryFrame(benchmark::State& state) {
    LabelOnStage s;
    const std::string texts[2] = {"12,345", "12,346"};
    int i = 0;
    for (auto _ : state) {
        s.label->setString(texts[i ^= 1]);
        s.label->updateTexture();
        benchmark::DoNotOptimize(s.label->texture());
    }
    state.counters["rasterizeCount"] = s.label->rasterizeCount();
}
BENCHMARK(BM_LabelNewTextEveryFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();

// A web view's text row at its longest (WebPage::kMaxTextBytes of Chinese,
// wrapped at the view's width in the fitted size): what one row costs the
// frame it is built in, which sets how many rows a frame builds.
void BM_LabelLongestWebRow(benchmark::State& state) {
    LabelOnStage s;
    std::string text;
    while (text.size() + 3 <= 512)
        text += "栗";
    int n = 0;
    for (auto _ : state) {
        // A text of its own each time, so no cache of any kind answers.
        auto row = Label::createWithSystemFont(text + std::to_string(n++), "", 12, {304, 0});
        row->updateTexture();
        benchmark::DoNotOptimize(row->texture());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LabelLongestWebRow)->Unit(benchmark::kMicrosecond);
