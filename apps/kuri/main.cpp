// kuri: the chestnut harvest in a desktop window. This program shows the
// splash with SDL alone and then loads the game (the game module), so its
// first frame waits for no library the splash does not need: text, sound,
// the store, page parsing and the engine come after it.

#include "apps/kuri/DesktopOptions.h"
#include "apps/kuri/EarlySplash.h"
#include "apps/kuri/GameLaunch.h"
#include "apps/kuri/GameModulePath.h"
#include "engine/platform/QuitSignal.h"

#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "kuri: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // A file-size limit fails a write, which is reported, instead of ending
    // the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // First, before any thread starts: quit signals wait for the game,
    // which quits on them as closing the window does.
    engine::QuitSignal::block();

    // Usage errors and --help without a window. The game reads the command
    // line again, and also checks --start against its screens.
    kuri::DesktopOptions options;
    std::string message;
    if (auto status = kuri::parseDesktopOptions(argc, argv, options, message)) {
        std::fputs(message.c_str(), *status == 0 ? stdout : stderr);
        if (*status != 0) std::fputc('\n', stderr);
        return *status;
    }

    KuriLaunch launch{};
    launch.size = sizeof launch;
    launch.argc = argc;
    launch.argv = argv;
    launch.storeLock = -1;
    kuri::EarlySplash splash;
    if (auto status = splash.show(options, launch, message)) return fail(message);

    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const std::string module = kuri::gameModuleFor(self);
    if (module.empty())
        return fail(std::string("the game module ") + kuri::kGameModuleName +
                    " is missing beside " + (self.empty() ? "kuri" : self));
    // Kept loaded to the end: the game's threads and exit handlers live in it.
    void* game = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!game) {
        const char* why = ::dlerror();
        return fail("cannot load the game module " + module + ": " + (why ? why : ""));
    }
    auto entry = reinterpret_cast<KuriGameMain>(::dlsym(game, kuri::kGameMainSymbol));
    if (!entry) return fail("the game module " + module + " has no entry point");
    return entry(&launch);
}
