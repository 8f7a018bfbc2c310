// A full software-rendered frame at 640 x 960: the draw list of 60 sprites
// and 6 labels built by the director, then drawn by the SDL software
// renderer into an offscreen surface (what a screenshot does, without the
// PNG). Also counts C++ heap allocations per frame once warm.
//
// BM_OpaqueFill: a transition's full-screen black, as the renderer draws it
// (without blending), beside the same fill blended on the same kind of
// software target: unblended_ms, blended_ms and their ratio.

#include "engine/backends/sdl/OffscreenRenderer.h"
#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/backends/sdl/TtfRasterizer.h"
#include "engine/director/Director.h"
#include "engine/node/Label.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/Texture.h"
#include "support/HeapCounter.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace engine;

// The 60 sprites include the background, the tree and the basket, so 57 of them are chestnuts.
constexpr int kSprites = 60;
constexpr int kLabels = 6;

/// A picture with a vertical colour ramp and a soft transparent rim, the
/// kind of pixels the game's art has.
RefPtr<Texture> ramp(int w, int h, Color4B top, Color4B bottom) {
    // The width is widened before multiplying, so the byte count is worked out in size_t: the 640
    // x 960 background takes 2,457,600 bytes, four per pixel.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // Runs from 0 to just under 1, so the last row stops short of `bottom`: the tree's
            // red, going from 40 to 90 over 520 rows, ends at 89 once truncated. Ramps may also
            // fall: a chestnut's red goes from 150 to 90 and is 120 at row 32 of 64.
            float t = static_cast<float>(y) / static_cast<float>(h);
            p[0] = static_cast<uint8_t>(top.r + (bottom.r - top.r) * t);
            p[1] = static_cast<uint8_t>(top.g + (bottom.g - top.g) * t);
            p[2] = static_cast<uint8_t>(top.b + (bottom.b - top.b) * t);
            // The rim is four pixels wide on each side. Only alpha changes there; the colour bytes
            // are not scaled by it.
            bool rim = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            p[3] = rim ? 96 : 255;
        }
    return Texture::createFromPixels(w, h, std::move(px));
}

/// The play screen's load: a full-screen background, a large tree, many
/// chestnuts (some turned), the basket, and six labels.
RefPtr<Scene> buildScene() {
    auto scene = Scene::create();
    auto layer = Layer::create();
    scene->addChild(layer);
    RefPtr<Texture> background = ramp(640, 960, {150, 200, 255, 255}, {90, 140, 60, 255});
    RefPtr<Texture> tree = ramp(560, 520, {40, 120, 40, 255}, {90, 60, 30, 255});
    RefPtr<Texture> nut = ramp(64, 64, {150, 90, 40, 255}, {90, 50, 20, 255});
    RefPtr<Texture> basket = ramp(300, 140, {190, 150, 90, 255}, {120, 90, 50, 255});
    for (int i = 0; i < kSprites; ++i) {
        RefPtr<Sprite> s;
        if (i == 0) {
            s = Sprite::createWithTexture(background);
            s->setPosition(160, 240);
        } else if (i == 1) {
            s = Sprite::createWithTexture(tree);
            s->setPosition(160, 300);
        } else if (i == 2) {
            s = Sprite::createWithTexture(basket);
            s->setPosition(160, 40);
        } else {
            s = Sprite::createWithTexture(nut);
            // A grid of eight columns; the row relies on integer division. Sprite 3 lands at (142,
            // 150) and sprite 59, in column 3 of row 7, at (142, 486).
            s->setPosition(static_cast<float>(i % 8) * 36 + 34,
                           static_cast<float>(i / 8) * 48 + 150);
            // Turns 19 of the chestnuts, each by its own angle: sprite 24 gets 408 % 360 = 48.
            // Sprites 15, 30 and 45 are both turned and faded.
            if (i % 3 == 0) s->setRotation(static_cast<float>(i * 17 % 360));
            if (i % 5 == 0) s->setOpacity(180);
        }
        // Background, tree and basket get orders -3, -2 and -1, below the chestnuts at 0 and the
        // labels at 10.
        layer->addChild(s, i < 3 ? i - 3 : 0);
    }
    for (int i = 0; i < kLabels; ++i) {
        // The texts run from 12345 to 74070, all different and all five digits long, in a column
        // going down from y = 460 to y = 350.
        auto label = Label::createWithSystemFont(std::to_string(12345 * (i + 1)), "sans", 16);
        label->setPosition(70, 460 - 22.0f * static_cast<float>(i));
        layer->addChild(label, 10);
    }
    return scene;
}

// Owns the offscreen renderer but shares the process-wide director, which it resets at both ends,
// so only one instance may live at a time.
class RenderFrame {
public:
    RenderFrame() {
        sdl::SdlImageDecoder::install();
        sdl::TtfRasterizer::install();
        auto& d = Director::instance();
        d.reset();
        // The 320 x 480 design size times the scale factor of 2 gives the 640 x 960 of the
        // offscreen surface.
        d.setDesignResolution({320, 480});
        d.setContentScaleFactor(2);
        d.runWithScene(buildScene());
        target_ = sdl::OffscreenRenderer::create(640, 960);
        for (int i = 0; i < 60; ++i)
            frame(); // uploads and containers settle
    }
    ~RenderFrame() {
        // Released by hand because a member would otherwise outlive this body, and so the scene
        // and the picture and text services taken down below.
        target_.reset();
        Director::instance().reset();
        sdl::TtfRasterizer::uninstall();
        sdl::SdlImageDecoder::uninstall();
    }
    bool ok() const { return target_ != nullptr; }
    void buildList() { Director::instance().mainLoop(); }
    // Draws whatever list the last `buildList` left in the director and does not advance the
    // scene, which lets the draw-only benchmark repeat one list.
    bool draw() { return target_->render(Director::instance().drawList()); }
    bool frame() {
        buildList();
        return draw();
    }
    size_t quads() const { return Director::instance().drawList().size(); }

private:
    std::unique_ptr<sdl::OffscreenRenderer> target_;
};

void BM_SoftwareFrame(benchmark::State& state) {
    RenderFrame f;
    if (!f.ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = kuri::bench::heapAllocations();
        if (!f.frame()) state.SkipWithError("drawing failed");
        allocations += kuri::bench::heapAllocations() - before;
    }
    // kAvgIterations divides the sum by the iteration count, so 300 allocations over 100 frames
    // would show as 3. Setup and warm-up are left out because counting starts inside the loop.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["quads"] = static_cast<double>(f.quads());
}
// Each repetition calls the function again and builds a new RenderFrame, so its destructor has to
// leave the shared services ready for another install.
BENCHMARK(BM_SoftwareFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The SDL drawing alone, over a list that stays the same.
void BM_SoftwareDrawOnly(benchmark::State& state) {
    RenderFrame f;
    if (!f.ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    // Builds the one list that every iteration draws; the director is not stepped again, so
    // neither the time nor the allocation count includes list building.
    f.buildList();
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = kuri::bench::heapAllocations();
        if (!f.draw()) state.SkipWithError("drawing failed");
        allocations += kuri::bench::heapAllocations() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SoftwareDrawOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// A 640 x 960 software target of the offscreen renderer's pixel format,
/// filled straight through SDL with blending on: what the fill cost before
/// the renderer drew opaque fills unblended.
class BlendedFill {
public:
    BlendedFill()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {}
    ~BlendedFill() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    BlendedFill(const BlendedFill&) = delete;
    BlendedFill& operator=(const BlendedFill&) = delete;
    bool ok() const { return renderer_ != nullptr; }
    /// Clears, as every frame of the renderer does, then fills the screen.
    bool frame() {
        SDL_FRect all{0, 0, 640, 960};
        return SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE) == 0 &&
               SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0 &&
               SDL_RenderClear(renderer_) == 0 &&
               SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND) == 0 &&
               SDL_RenderFillRectF(renderer_, &all) == 0;
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

void BM_OpaqueFill(benchmark::State& state) {
    auto target = sdl::OffscreenRenderer::create(640, 960);
    BlendedFill blended;
    if (!target || !blended.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    DrawList list;
    list.clear();
    list.addRect(Affine::identity(), {0, 0, 320, 480}, nullptr, 0, 0, 1, 1, {0, 0, 0, 255});
    using Clock = std::chrono::steady_clock;
    std::vector<double> own, plain;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!target->render(list)) state.SkipWithError("drawing failed");
        auto t1 = Clock::now();
        if (!blended.frame()) state.SkipWithError("blended fill failed");
        auto t2 = Clock::now();
        own.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        plain.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    auto median = [](std::vector<double>& v) {
        if (v.empty()) return 0.0;
        auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
        std::nth_element(v.begin(), mid, v.end());
        return *mid;
    };
    double unblendedMs = median(own), blendedMs = median(plain);
    state.counters["unblended_ms"] = unblendedMs;
    state.counters["blended_ms"] = blendedMs;
    state.counters["blended_over_unblended"] = unblendedMs > 0 ? blendedMs / unblendedMs : 0;
}
BENCHMARK(BM_OpaqueFill)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
