// kuri-sim: the game without a window, driven by a script, writing a trace.
#include "KuriAutoplayer.h"
#include "SimApplication.h"
#include "engine/sim/SimRunner.h"

int main(int argc, char** argv) {
    // The player behind `autoplay on`; it outlives the run.
    KuriAutoplayer player;
    return engine::headless::runSimulator(argc, argv,
                                          [&player](engine::headless::SimDriver& driver) {
                                              return makeSimApplication(driver, player);
                                          });
}
