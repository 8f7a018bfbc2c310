#pragma once

// What the desktop program hands the game module it loads: the command
// line, and whatever it opened to show the splash before the module was
// loaded. Plain C, so that the two sides agree on it whatever their
// compilers' C++ layouts.

#include <SDL.h>
#include <stddef.h>

extern "C" {

struct KuriLaunch {
    /// sizeof(KuriLaunch) as the program knows it: a module of another
    /// build refuses a hand-off it does not know.
    size_t size;
    int argc;
    char** argv;
    /// The window and its renderer showing the splash, now the game's;
    /// null when nothing was shown (the game opens its own).
    SDL_Window* window;
    SDL_Renderer* renderer;
    /// The window's place and size out of fullscreen, as it opened.
    int placementX, placementY, placementWidth, placementHeight;
    /// Set when no accelerated renderer could be had: its reason, or null.
    const char* softwareReason;
    /// Set when the window was fullscreen last time but cannot be now.
    const char* fullscreenReason;
    /// The settings store's lock, held (its descriptor, now the game's), or
    /// -1 when the game takes it itself.
    int storeLock;
    /// Whether a second launch asked the program to show its window before
    /// the game heard such requests itself; null when none could have.
    int (*takeRaiseRequest)(void);
};

/// The module's entry point: runs the game to its end; the process's exit
/// status.
typedef int (*KuriGameMain)(const KuriLaunch* launch);
}

namespace kuri {
/// The entry point's name in the game module.
inline constexpr const char* kGameMainSymbol = "kuri_game_main";
} // namespace kuri
