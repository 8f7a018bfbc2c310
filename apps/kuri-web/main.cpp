// kuri in a browser. The page's query chooses the run: a live game on the
// canvas, or a kuri-sim script run in fixed frames whose trace goes to the
// console. argv[1] is the page's choice ("live", "live-autoplay" or
// "script"); the rest are kuri-sim's options.
#include "App/GameApp.h"
#include "App/GameResources.h"
#include "App/ScreenRegistry.h"
#include "App/WebPages.h"
#include "KuriAutoplayer.h"
#include "SimApplication.h"
#include "apps/kuri-web/WebGame.h"
#include "engine/backends/web/BrowserPage.h"
#include "engine/platform/Log.h"
#include "engine/sim/LiveAutoplay.h"
#include "engine/sim/SimDriver.h"
#include "engine/sim/SimRunner.h"

#include <cstdio>
#include <ctime>
#include <emscripten.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

engine::headless::SimProgram gameProgram() {
    engine::headless::SimProgram program;
    for (size_t i = 0; i < ScreenRegistry::count(); ++i)
        program.screens.emplace_back(ScreenRegistry::nameAt(i));
    program.requiredResources.assign(std::begin(kGameResources), std::end(kGameResources));
    return program;
}

// The player of `autoplay on` and of a live autoplay; it lives as long as
// the page.
KuriAutoplayer& player() {
    static KuriAutoplayer instance;
    return instance;
}

int runScript(int argc, const char* const* argv) {
    std::istringstream noInput;
    std::ostringstream out, err;
    int status = engine::headless::runSimulator(
        argc, argv,
        [](engine::headless::SimDriver& driver) {
            driver.setScreenshotObserver(
                [](const std::string& file) { engine::web::page::screenshotWritten(file, file); });
            return makeSimApplication(driver, player());
        },
        noInput, out, err, gameProgram());
    // The page shows standard output and error on its console.
    std::fputs(out.str().c_str(), stdout);
    std::fputs(err.str().c_str(), stderr);
    return status;
}

bool startLive(int argc, const char* const* argv, bool autoplay) {
    engine::headless::SimOptions options;
    std::string message;
    if (auto status =
            engine::headless::parseSimOptions(argc, argv, options, message, gameProgram())) {
        engine::web::page::showNotice(message, true);
        return false;
    }
    static kuri::WebGame game(options);
    if (!game.open(message)) {
        engine::web::page::showNotice("游戏无法启动：" + message, true);
        std::fprintf(stderr, "kuri: %s\n", message.c_str());
        return false;
    }
    engine::logTag("main", "starting the game");
    static engine::headless::LiveAutoplay live(player());
    if (autoplay) {
        player().navigator().setSeed(static_cast<uint64_t>(std::time(nullptr)));
        game.setAutoplay(&live);
    }
    auto app = std::make_unique<GameApp>();
    app->setStartScreen(options.start);
    WebPages::setBase(options.webBase);
    if (!game.start(std::move(app))) {
        engine::web::page::showNotice("游戏无法启动。", true);
        return false;
    }
    return true;
}

} // namespace

extern "C" {
// The page's input, between frames.
EMSCRIPTEN_KEEPALIVE void kuri_web_touch(int phase, int finger, float x, float y) {
    if (auto* game = kuri::WebGame::current()) game->touch(phase, finger, {x, y});
}
EMSCRIPTEN_KEEPALIVE void kuri_web_back() {
    if (auto* game = kuri::WebGame::current()) game->back();
}
EMSCRIPTEN_KEEPALIVE void kuri_web_accept() {
    if (auto* game = kuri::WebGame::current()) game->accept();
}
// `source` 0 the wheel at (x, y), 1 Page Up/Down, 2 Left/Right; `steps`
// above 0 forward (down a page, the next page).
EMSCRIPTEN_KEEPALIVE void kuri_web_page(int source, int steps, float x, float y) {
    using Source = engine::PageRequest::Source;
    engine::PageRequest request;
    request.source = source == 0 ? Source::Wheel : source == 1 ? Source::PageKey : Source::ArrowKey;
    request.steps = steps;
    if (source == 0) request.at = engine::Vec2{x, y};
    if (auto* game = kuri::WebGame::current()) game->page(request);
}
EMSCRIPTEN_KEEPALIVE void kuri_web_lifecycle(int hidden) {
    if (auto* game = kuri::WebGame::current()) game->lifecycle(hidden != 0);
}
// The page's size changed: the next frame draws at the new size.
EMSCRIPTEN_KEEPALIVE void kuri_web_wake() {
    if (auto* game = kuri::WebGame::current()) game->wake();
}
EMSCRIPTEN_KEEPALIVE void kuri_web_tree() {
    if (auto* game = kuri::WebGame::current()) game->dumpTree();
}
}

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "live";
    std::vector<const char*> rest{argc > 0 ? argv[0] : "kuri-web"};
    for (int i = 2; i < argc; ++i)
        rest.push_back(argv[i]);
    const int n = static_cast<int>(rest.size());
    if (mode == "script") {
        engine::web::page::scriptFinished(runScript(n, rest.data()));
        return 0;
    }
    startLive(n, rest.data(), mode == "live-autoplay");
    return 0;
}
