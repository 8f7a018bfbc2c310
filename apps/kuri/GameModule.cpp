// The game module: everything of the desktop game but the splash shown
// before it is loaded. The desktop program loads it once its first frame is
// presented and hands it the command line and the window (GameLaunch.h).

#include "App/GameApp.h"
#include "App/ScreenRegistry.h"
#include "App/WebPages.h"
#include "KuriAutoplayer.h"
#include "apps/kuri/DesktopGame.h"
#include "apps/kuri/DesktopOptions.h"
#include "apps/kuri/GameLaunch.h"
#include "engine/platform/Log.h"
#include "engine/platform/QuitSignal.h"
#include "engine/settings/SettingsStore.h"
#include "engine/sim/LiveAutoplay.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

int run(const KuriLaunch& launch) {
    kuri::DesktopOptions options;
    std::string message;
    // --start may name any screen of the table.
    std::vector<std::string> screens;
    for (size_t i = 0; i < ScreenRegistry::count(); ++i)
        screens.emplace_back(ScreenRegistry::nameAt(i));
    if (auto status =
            kuri::parseDesktopOptions(launch.argc, launch.argv, options, message, screens)) {
        std::fputs(message.c_str(), *status == 0 ? stdout : stderr);
        if (*status != 0) std::fputc('\n', stderr);
        return *status;
    }

    kuri::DesktopGame game(options, &launch);
    if (auto status = game.open(message)) {
        std::fprintf(stderr, "kuri: %s\n", message.c_str());
        return *status;
    }
    engine::logTag("main", "starting the game");
    // --autoplay: the player of kuri-sim's `autoplay on`, a new way each run.
    KuriAutoplayer player;
    player.navigator().setSeed(static_cast<uint64_t>(std::time(nullptr)));
    engine::headless::LiveAutoplay autoplay(player);
    if (options.autoplay) game.setAutoplay(&autoplay);
    GameApp app;
    app.setStartScreen(options.start);
    WebPages::setBase(options.webBase);
    return game.run(app);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int kuri_game_main(const KuriLaunch* launch) {
    if (!launch || launch->size != sizeof(KuriLaunch)) {
        std::fputs("kuri: the game module belongs to another build of the program\n", stderr);
        return 1;
    }
    // Before any thread of the game starts (the program has the signals
    // blocked since it began): SIGTERM, SIGINT and SIGHUP quit as closing
    // the window does, or, when a frame does not end, after the store's
    // writer has written what it holds.
    engine::QuitSignal::install(
        [] { engine::SettingsStore::flushSharedFromAnyThread(std::chrono::milliseconds(150)); });
    int status = run(*launch);
    engine::QuitSignal::finished();
    return status;
}
