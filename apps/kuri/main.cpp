// kuri: the chestnut harvest in a desktop window.

#include "App/GameApp.h"
#include "App/ScreenRegistry.h"
#include "App/WebPages.h"
#include "KuriAutoplayer.h"
#include "apps/kuri/DesktopGame.h"
#include "apps/kuri/DesktopOptions.h"
#include "engine/platform/Log.h"
#include "engine/sim/LiveAutoplay.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    kuri::DesktopOptions options;
    std::string message;
    // --start may name any screen of the table.
    std::vector<std::string> screens;
    for (size_t i = 0; i < ScreenRegistry::count(); ++i)
        screens.emplace_back(ScreenRegistry::nameAt(i));
    if (auto status = kuri::parseDesktopOptions(argc, argv, options, message, screens)) {
        std::fputs(message.c_str(), *status == 0 ? stdout : stderr);
        if (*status != 0) std::fputc('\n', stderr);
        return *status;
    }

    kuri::DesktopGame game(options);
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
