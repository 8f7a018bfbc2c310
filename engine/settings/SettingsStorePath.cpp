// Where the store lives by default, apart from the store itself: the
// desktop program takes the store's lock before the store's library is
// loaded.
#include "engine/settings/SettingsStore.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace engine {

std::string SettingsStore::defaultPath() {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = ::getpwuid(::getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || !*home) return {};
        base = std::string(home) + "/.local/share";
    }
    return base + "/kuri/settings.sqlite";
}

} // namespace engine
