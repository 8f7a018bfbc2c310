// The frames a web page is shown in: a page with as many links as a page
// keeps, each with the longest text a link keeps (Chinese, wrapped at the
// view's width), read from a file, laid out on a loader thread and built
// into nodes with the real text rasteriser. The worst frame
// (`worst_frame_ms`) stands beside one frame interval (`budget_ms`);
// `frames` is how many ran until the page finished (the layout's own time
// passes on the loader thread meanwhile).

#include "engine/backends/sdl/TtfRasterizer.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Scene.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/web/WebLoader.h"
#include "engine/web/WebPage.h"
#include "engine/web/WebView.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace engine;

std::string longPage() {
    std::string text;
    while (text.size() + 3 <= WebPage::kMaxTextBytes)
        text += "栗";
    std::string html = "<title>Long</title>";
    for (size_t i = 0; i < WebPage::kMaxLinks; ++i)
        html += "<a href=l" + std::to_string(i) + ".html>" + text + "</a>";
    return html;
}

void BM_WebViewLongPageFrames(benchmark::State& state) {
    setLogEcho(false);
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("kuri-web-rows-" + std::to_string(getpid()));
    fs::create_directories(root);
    std::ofstream(root / "long.html") << longPage();
    const std::string savedRoot = FileUtils::instance().resourceRoot();
    FileUtils::instance().setResourceRoot(root.string());
    sdl::TtfRasterizer::install();
    auto& director = Director::instance();
    double worst = 0;
    int frames = 0;
    for (auto _ : state) {
        director.reset();
        director.setDesignResolution({320, 480});
        director.setContentScaleFactor(2);
        director.setAnimationInterval(1.0 / 60);
        MainThreadQueue::instance().reset();
        auto scene = Scene::create();
        auto view = WebView::create({320, 432});
        view->setScalesPageToFit(true);
        bool finished = false;
        view->didFinishLoading = [&](WebView*, const std::string&) { finished = true; };
        scene->addChild(view);
        director.runWithScene(scene);
        director.mainLoop();
        view->loadURL("file://" + (root / "long.html").string());
        // The page is read and parsed on a loader thread; then every frame counts.
        if (!MainThreadQueue::instance().waitUntilIdle(std::chrono::seconds(30))) {
            state.SkipWithError("the page was not read");
            break;
        }
        worst = 0;
        frames = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!finished && std::chrono::steady_clock::now() < deadline) {
            auto start = std::chrono::steady_clock::now();
            director.mainLoop();
            std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            worst = std::max(worst, took.count());
            ++frames;
        }
        if (!finished) state.SkipWithError("the page never finished");
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["budget_ms"] = 1000.0 / 60;
    state.counters["frames"] = frames;
    director.reset();
    WebLoader::instance().shutdown();
    sdl::TtfRasterizer::uninstall();
    FileUtils::instance().setResourceRoot(savedRoot);
    fs::remove_all(root);
}

} // namespace

BENCHMARK(BM_WebViewLongPageFrames)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
