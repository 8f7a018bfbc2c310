/*
 * Opens the window and presents the splash picture, then records in KuriLaunch what the game takes
 * over. The order matters: listen for raise requests, take the store's lock, open the window,
 * draw, hand over. Giving up before the window leaves the launch's window fields as the caller set
 * them.
 */
#include "apps/kuri/EarlySplash.h"

#include "App/GameResources.h"
#include "apps/kuri/RaiseRequest.h"
#include "apps/kuri/SplashFrame.h"
#include "engine/settings/SettingsStore.h"

#include <cstdio>

namespace kuri {

bool EarlySplash::fits(const DesktopOptions& options) {
    return options.start.empty() && options.trace.empty();
}

std::optional<int> EarlySplash::show(const DesktopOptions& options, KuriLaunch& launch,
                                     std::string& error) {
    if (!fits(options)) return std::nullopt;
    // As the game does: requests heard before the lock is taken, the lock
    // before any window. The game takes both over.
    RaiseRequest::listen();
    // Set before the lock is tried, so the game can ask for requests heard so far even when no
    // splash is shown.
    launch.takeRaiseRequest = [] { return RaiseRequest::take() ? 1 : 0; };
    const std::string store =
        options.store.empty() ? engine::SettingsStore::defaultPath() : options.store;
    std::string why;
    // The reason in why is dropped and no window has been opened yet.
    if (store.empty() || lock_.acquire(store, why) != engine::InstanceLock::Result::Acquired)
        return std::nullopt;
    if (auto status = GameWindow::open(window_, error)) return status;
    std::string failed;
    if (!SplashFrame::show(window_.renderer, options.resources + "/" + kSplashPicture, failed)) {
        // The game shows its splash itself, and says what is missing.
        if (options.verbose) std::fprintf(stderr, "[main] no early splash: %s\n", failed.c_str());
    } else if (options.verbose) {
        std::fputs("[main] first frame presented\n", stderr);
    }
    launch.window = window_.window;
    launch.renderer = window_.renderer;
    launch.placementX = window_.placement.x;
    launch.placementY = window_.placement.y;
    launch.placementWidth = window_.placement.width;
    launch.placementHeight = window_.placement.height;
    // These pointers lead into window_'s own strings, so they hold only while this object lives.
    launch.softwareReason =
        window_.softwareReason.empty() ? nullptr : window_.softwareReason.c_str();
    launch.fullscreenReason =
        window_.fullscreenReason.empty() ? nullptr : window_.fullscreenReason.c_str();
    // Comes last: on the earlier returns the lock stays with lock_.
    launch.storeLock = lock_.handOver();
    return std::nullopt;
}

} // namespace kuri
