// kuri-sim: the game without a window, driven by a script, writing a trace.
#include "App/GameResources.h"
#include "App/ScreenRegistry.h"
#include "KuriAutoplayer.h"
#include "SimApplication.h"
#include "engine/platform/QuitSignal.h"
#include "engine/settings/SettingsStore.h"
#include "engine/sim/SimRunner.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    // A file-size limit fails a write, which is reported, instead of ending
    // the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // First, before any thread starts: SIGTERM, SIGINT and SIGHUP end the
    // run between frames, or, when a frame does not end, after the store's
    // writer has written what it holds.
    engine::QuitSignal::install(
        [] { engine::SettingsStore::flushSharedFromAnyThread(std::chrono::milliseconds(150)); });
    // The player behind `autoplay on`; it outlives the run.
    KuriAutoplayer player;
    // Tests compare its play with and without the planner's short cuts.
    if (const char* exhaustive = std::getenv("KURI_AUTOPLAY_EXHAUSTIVE"))
        player.setExhaustive(std::string(exhaustive) == "1");
    // What the command line may name: the game's screens and resource tree.
    engine::headless::SimProgram program;
    for (size_t i = 0; i < ScreenRegistry::count(); ++i)
        program.screens.emplace_back(ScreenRegistry::nameAt(i));
    program.requiredResources.assign(std::begin(kGameResources), std::end(kGameResources));
    int status = engine::headless::runSimulator(
        argc, argv,
        [&player](engine::headless::SimDriver& driver) {
            return makeSimApplication(driver, player);
        },
        program);
    engine::QuitSignal::finished();
    return status;
}
