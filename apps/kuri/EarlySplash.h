#pragma once

#include "apps/kuri/DesktopOptions.h"
#include "apps/kuri/GameLaunch.h"
#include "apps/kuri/GameWindow.h"
#include "engine/settings/InstanceLock.h"

#include <optional>
#include <string>

namespace kuri {

/// The splash shown by the desktop program itself, with SDL alone, before
/// the game module is loaded, so the first frame waits for no library the
/// splash does not need. Shown only where the game's own first frame would
/// be the splash and nothing must come before the window: not with --start
/// or --trace (tools, which get the game's first frame), not when the
/// store's lock is taken or cannot be (the game says so itself). What it
/// opened is handed to the game in a KuriLaunch; it must outlive the game.
class EarlySplash {
public:
    EarlySplash() = default;
    EarlySplash(const EarlySplash&) = delete;
    EarlySplash& operator=(const EarlySplash&) = delete;

    /// Whether `options` let the program show the splash before the game.
    static bool fits(const DesktopOptions& options);
    /// Shows the splash when it fits, filling `launch` with what the game
    /// takes over (its window, renderer and lock). Returns nothing to go on,
    /// shown or not, or the exit status (1) with the reason in `error` when
    /// the window cannot be opened.
    std::optional<int> show(const DesktopOptions& options, KuriLaunch& launch, std::string& error);

private:
    engine::InstanceLock lock_;
    GameWindow window_;
};

} // namespace kuri
