#pragma once

#include "apps/kuri/WindowPlacement.h"

#include <SDL.h>
#include <optional>
#include <string>

namespace kuri {

/// The game's window as it opens: SDL's video on the display the
/// environment names, a resizable window titled "Kuri" where the last run
/// left it (put back on the displays there are now) or the design at 2x
/// fitted to the desktop, never smaller than half the design, fullscreen
/// when it was, and a renderer for it (accelerated with vsync, else
/// software). The launcher opens it to show the splash; the game adopts it,
/// or opens it itself when nothing was shown before it.
struct GameWindow {
    static constexpr int kDesignWidth = 320, kDesignHeight = 480, kWindowScale = 2;
    static constexpr int kMinWidth = kDesignWidth / 2, kMinHeight = kDesignHeight / 2;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    /// Where the placement is kept between runs; empty when nowhere.
    std::string placementPath;
    /// The window's place and size out of fullscreen, as it opened.
    WindowPlacement placement;
    /// Set when no accelerated renderer could be had (its reason).
    std::string softwareReason;
    /// Set when the window was fullscreen last time but cannot be now.
    std::string fullscreenReason;

    /// Starts SDL's video and opens the window and its renderer. Returns
    /// nothing to go on, or the exit status (1) with the reason in `error`:
    /// no display to show a window on (the one tried is named), or SDL
    /// fails. What was opened before a failure is closed, SDL included.
    static std::optional<int> open(GameWindow& out, std::string& error);
    /// The window's place and size now, as the window manager places a new
    /// window (by its frame), into `placement`; unchanged while the window
    /// is fullscreen, maximised or minimised.
    static void readPlacement(SDL_Window* window, WindowPlacement& placement);
};

} // namespace kuri
