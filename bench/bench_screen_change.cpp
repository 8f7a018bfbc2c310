// The frame in which each screen of the screen table is built, with a cold
// texture cache, against a budget of 8 ms (half a frame at 60 frames a
// second, so that the frame leaves room on a slower machine; measure it on
// one core with `taskset -c N`).
// Each iteration starts on a blank screen with no picture cached; navigation
// opens the screen by a flip, as the game's buttons do, and that frame is
// timed whole on the frame-loop thread: the screen's build and entry, the
// frame step, the draw list and its drawing by the SDL software renderer,
// texture uploads included. `ratio` is build_ms over the budget (at most 1).
//
// Where the build frame's time goes: `decode_ms` (pictures decoded on the
// frame-loop thread), `text_ms` (labels rasterised by SDL2_ttf),
// `upload_ms` (the first drawing of the frame less a second drawing of the
// same list). The `later_*` figures add up the same over the rest of the
// transition, and `worst_later_ms` is its worst frame (usually the one that
// first shows the new screen).

#include "App/GameApp.h"
#include "App/ScreenRegistry.h"
#include "engine/backends/sdl/OffscreenRenderer.h"
#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/backends/sdl/TtfRasterizer.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Label.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Random.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/SettingsStore.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameBudgetMs = 8;
constexpr int kTransitionFrames = 60; // more than a 0.5 s transition

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Time spent on the frame-loop thread in a wrapped service.
struct Stopwatch {
    std::thread::id loopThread = std::this_thread::get_id();
    double ms = 0;
    template <class F> auto time(F&& f) {
        if (std::this_thread::get_id() != loopThread) return f();
        auto start = Clock::now();
        auto result = f();
        ms += msSince(start);
        return result;
    }
};

/// The installed picture decoder, timed on the frame-loop thread.
class TimedDecoder : public engine::ImageDecoder {
public:
    explicit TimedDecoder(const engine::ImageDecoder* inner) : inner_(inner) {}
    bool decode(const uint8_t* data, size_t size, engine::DecodedImage& image,
                std::string& error) const override {
        return watch.time([&] { return inner_->decode(data, size, image, error); });
    }
    mutable Stopwatch watch;

private:
    const engine::ImageDecoder* inner_;
};

/// The installed text service, timed.
class TimedRasterizer : public engine::TextRasterizer {
public:
    explicit TimedRasterizer(engine::TextRasterizer* inner) : inner_(inner) {}
    bool rasterize(std::string_view text, const engine::LabelStyle& style, float pixelScale,
                   int& width, int& height, std::vector<uint8_t>& rgba) override {
        return watch.time(
            [&] { return inner_->rasterize(text, style, pixelScale, width, height, rgba); });
    }
    Stopwatch watch;

private:
    engine::TextRasterizer* inner_;
};

/// The process as the simulator sets it up: a 640 x 960 view, the game's
/// search paths, pictures and text through SDL, a fixed clock and seed.
struct Stage {
    Stage() {
        engine::setLogEcho(false);
        engine::SettingsStore::shared().openInMemory();
        engine::FileUtils::instance().setResourceRoot(KURI_RESOURCE_DIR);
        engine::FileUtils::instance().clearSearchPaths();
        ok = engine::sdl::SdlImageDecoder::install() && engine::sdl::TtfRasterizer::install();
        decoder = std::make_unique<TimedDecoder>(engine::ImageDecoder::installed());
        engine::ImageDecoder::install(decoder.get());
        text = std::make_unique<TimedRasterizer>(engine::Label::rasterizer());
        engine::Label::setRasterizer(text.get());
        engine::Clock::setSource([] { return std::time_t{1806580800}; });
        engine::Random::seed(1);
        auto& director = engine::Director::instance();
        director.reset();
        director.setView(engine::View::create("bench", {640, 960}));
        app = std::make_unique<GameApp>();
        app->saveInit();
        app->applicationDidFinishLaunching();
        renderer = engine::sdl::OffscreenRenderer::create(640, 960);
        ok = ok && renderer;
    }
    ~Stage() {
        engine::MainThreadQueue::instance().waitUntilIdle(std::chrono::seconds(10));
        engine::Director::instance().reset();
        engine::MainThreadQueue::instance().reset();
        engine::TextureCache::instance().removeAllTextures();
        renderer.reset();
        app.reset();
        engine::Label::setRasterizer(nullptr);
        engine::ImageDecoder::install(nullptr);
        engine::sdl::TtfRasterizer::uninstall();
        engine::sdl::SdlImageDecoder::uninstall();
        engine::Clock::setSource({});
        engine::Random::useSystem();
    }

    /// A blank screen current, every frame of it done, nothing cached.
    void blankAndCold() {
        auto& director = engine::Director::instance();
        engine::MainThreadQueue::instance().waitUntilIdle(std::chrono::seconds(10));
        director.reset();
        engine::MainThreadQueue::instance().drain();
        engine::TextureCache::instance().removeAllTextures();
        engine::SpriteFrameCache::instance().removeAll();
        director.runWithScene(engine::Scene::create());
        frame();
    }

    void frame() {
        engine::Director::instance().mainLoop();
        renderer->render(engine::Director::instance().drawList());
    }

    bool ok = false;
    std::unique_ptr<TimedDecoder> decoder;
    std::unique_ptr<TimedRasterizer> text;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<engine::sdl::OffscreenRenderer> renderer;
};

Stage* gStage = nullptr;

/// One frame's cost on the frame-loop thread and where it went.
struct FrameCost {
    double total = 0, decode = 0, text = 0, upload = 0;
};

/// Runs one frame (after `before`, which is timed with it) and draws it; the
/// upload share is the first draw less a second draw of the same list.
template <class Before> FrameCost timedFrame(Stage& stage, Before before) {
    auto& director = engine::Director::instance();
    double decode = stage.decoder->watch.ms, text = stage.text->watch.ms;
    auto start = Clock::now();
    before();
    director.mainLoop();
    auto drawStart = Clock::now();
    stage.renderer->render(director.drawList());
    FrameCost cost;
    cost.total = msSince(start);
    double draw = msSince(drawStart);
    auto again = Clock::now();
    stage.renderer->render(director.drawList());
    cost.upload = std::max(0.0, draw - msSince(again));
    cost.decode = stage.decoder->watch.ms - decode;
    cost.text = stage.text->watch.ms - text;
    return cost;
}

void BM_ScreenChange(benchmark::State& state, std::string screen) {
    Stage& stage = *gStage;
    if (!stage.ok) {
        state.SkipWithError("no SDL picture decoder, text service or renderer");
        return;
    }
    auto& director = engine::Director::instance();
    FrameCost build, later;
    double worstBuild = 0, worst = 0;
    for (auto _ : state) {
        stage.blankAndCold();
        // The build frame: navigation asks for the screen during the frame
        // (as a button's callback does); the frame runs and is drawn.
        bool opened = true;
        FrameCost b = timedFrame(
            stage, [&] { opened = stage.app->openScreen(screen, engine::TransitionKind::Flip); });
        if (!opened) {
            state.SkipWithError("the screen did not build");
            return;
        }
        state.SetIterationTime(b.total / 1000);
        build.total += b.total;
        build.decode += b.decode;
        build.text += b.text;
        build.upload += b.upload;
        worstBuild = std::max(worstBuild, b.total);
        // The rest of the transition, not part of the measured time.
        for (int i = 0; i < kTransitionFrames && !director.isEntryFinished(); ++i) {
            FrameCost f = timedFrame(stage, [] {});
            later.decode += f.decode;
            later.text += f.text;
            later.upload += f.upload;
            worst = std::max(worst, f.total);
        }
    }
    double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = build.total / n;
    state.counters["budget_ms"] = kFrameBudgetMs;
    state.counters["ratio"] = build.total / n / kFrameBudgetMs;
    state.counters["max_build_ms"] = worstBuild;
    state.counters["decode_ms"] = build.decode / n;
    state.counters["text_ms"] = build.text / n;
    state.counters["upload_ms"] = build.upload / n;
    state.counters["later_decode_ms"] = later.decode / n;
    state.counters["later_text_ms"] = later.text / n;
    state.counters["later_upload_ms"] = later.upload / n;
    state.counters["worst_later_ms"] = worst;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        Stage stage;
        gStage = &stage;
        for (size_t i = 0; i < ScreenRegistry::count(); ++i) {
            std::string name = ScreenRegistry::nameAt(i);
            benchmark::RegisterBenchmark(("BM_ScreenChange/" + name).c_str(), BM_ScreenChange, name)
                ->UseManualTime()
                ->Iterations(10)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RunSpecifiedBenchmarks();
        gStage = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
