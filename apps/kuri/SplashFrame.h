#pragma once

#include <SDL.h>
#include <string>

namespace kuri {

/// The first frame the desktop program shows, before the game is loaded:
/// the splash picture over the design area, letterboxed in black into the
/// renderer's output as the game draws its splash screen.
class SplashFrame {
public:
    /// Decodes the picture at `path`, draws it and presents that one frame.
    /// False, with the reason in `error`, when the picture cannot be read
    /// or SDL refuses a step (nothing is presented then).
    static bool show(SDL_Renderer* renderer, const std::string& path, std::string& error);
};

} // namespace kuri
