#pragma once

#include <string>

namespace kuri {

/// The file name of the game module the desktop program loads.
inline constexpr const char* kGameModuleName = "kuri-game.so";

/// Where `cmake --install` puts the module, relative to the programs'
/// folder ("../lib/kuri" under the default prefix).
const char* installedGameModuleDir();

/// The game module of the program at `executable`: where `cmake --install`
/// puts it relative to the programs when that file exists, else the one
/// beside the program (a build tree). Empty when there is neither.
std::string gameModuleFor(const std::string& executable);

} // namespace kuri
