#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <string>

/// An encoded picture of one colour, `width` x `height` pixels, as a page
/// would serve it.
inline std::string encodedPicture(int width, int height, bool jpeg = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    std::string bytes(64 * 1024 + static_cast<size_t>(width) * height * 4, '\0');
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    int rc = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 90) : IMG_SavePNG_RW(s, rw, 0);
    bytes.resize(rc == 0 ? static_cast<size_t>(SDL_RWtell(rw)) : 0);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return bytes;
}
