/*
 * Finds the game module from the program's own path, trying the installed place before the
 * program's folder.
 */
#include "apps/kuri/GameModulePath.h"

#include <filesystem>
#include <system_error>

// Where `cmake --install` puts the module, relative to the programs.
#ifndef KURI_INSTALLED_GAME_MODULE_DIR
#define KURI_INSTALLED_GAME_MODULE_DIR "../lib/kuri"
#endif

namespace kuri {

const char* installedGameModuleDir() {
    return KURI_INSTALLED_GAME_MODULE_DIR;
}

std::string gameModuleFor(const std::string& executable) {
    namespace fs = std::filesystem;
    if (executable.empty()) return {};
    const fs::path dir = fs::path(executable).parent_path();
    std::error_code ec;
    // For /opt/bin/kuri and the default folder this tries /opt/lib/kuri/kuri-game.so, then
    // /opt/bin/kuri-game.so.
    for (const fs::path& candidate :
         {dir / installedGameModuleDir() / kGameModuleName, dir / kGameModuleName})
        if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal().string();
    return {};
}

} // namespace kuri
