/*
 * Loads the picture for one draw, fits it to the renderer's real output size, and frees the
 * texture whether or not drawing worked.
 */
#include "apps/kuri/SplashFrame.h"

#include "apps/kuri/GameWindow.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>

namespace kuri {

bool SplashFrame::show(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    SDL_Texture* picture = IMG_LoadTexture(renderer, path.c_str());
    if (!picture) {
        error = path + ": " + IMG_GetError();
        return false;
    }
    int w = 0, h = 0;
    bool ok = SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0;
    if (ok) {
        // The design area, as large as the output allows and centred.
        const float design[2] = {GameWindow::kDesignWidth, GameWindow::kDesignHeight};
        // The smaller ratio keeps the whole design visible: an output of 1000 x 960 gives
        // min(3.125, 2) = 2, so the area is 640 x 960 with 180 black pixels on either side.
        const float scale = std::min(w / design[0], h / design[1]);
        const float dw = design[0] * scale, dh = design[1] * scale;
        const SDL_Rect area{static_cast<int>(std::lround((w - dw) / 2)),
                            static_cast<int>(std::lround((h - dh) / 2)),
                            static_cast<int>(std::lround(dw)), static_cast<int>(std::lround(dh))};
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
        ok = SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255) == 0 &&
             SDL_RenderClear(renderer) == 0 &&
             SDL_RenderCopy(renderer, picture, nullptr, &area) == 0;
    }
    // SDL's error text is read before the texture is destroyed, so that call cannot replace it.
    if (ok)
        SDL_RenderPresent(renderer);
    else
        error = std::string("cannot draw the splash: ") + SDL_GetError();
    SDL_DestroyTexture(picture);
    return ok;
}

} // namespace kuri
