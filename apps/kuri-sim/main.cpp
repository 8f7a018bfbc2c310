// kuri-sim: the game without a window, driven by a script, writing a trace.
#include "App/GameResources.h"
#include "App/ScreenRegistry.h"
#include "KuriAutoplayer.h"
#include "SimApplication.h"
#include "engine/sim/SimRunner.h"

#include <cstdlib>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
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
    return engine::headless::runSimulator(
        argc, argv,
        [&player](engine::headless::SimDriver& driver) {
            return makeSimApplication(driver, player);
        },
        program);
}
