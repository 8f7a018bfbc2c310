#pragma once

#include "engine/platform/Application.h"

#include <memory>

namespace engine::headless {
class SimDriver;
}
class KuriAutoplayer;

/// The game as kuri-sim runs it: opens the driver's store, installs the SDL
/// picture and text decoders, records every host call (the driver's
/// `answer` goes to the recorded dialog), hands `player` to the driver and
/// starts on the driver's --start screen. Whatever runs the game in process
/// (the input storm) builds it here so that kuri-sim replays its runs.
std::unique_ptr<engine::Application> makeSimApplication(engine::headless::SimDriver& driver,
                                                        KuriAutoplayer& player);
