#include "engine/render/Texture.h"

#include "engine/director/Director.h"
#include "engine/platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <atomic>
#include <cstring>

namespace engine {
namespace {
std::atomic<uint64_t> gNextId{1};
std::atomic<int64_t> gLiveTextures{0};
} // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string path)
    : width_(width), height_(height), pixels_(std::move(rgba)), path_(std::move(path)),
      id_(gNextId++) {
    ++gLiveTextures;
}

Texture::~Texture() {
    --gLiveTextures;
}

int64_t Texture::liveTextures() {
    return gLiveTextures.load();
}

RefPtr<Texture> Texture::createFromPixels(int width, int height, std::vector<uint8_t> rgba,
                                          std::string path) {
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return nullptr;
    return RefPtr<Texture>::adopt(new Texture(width, height, std::move(rgba), std::move(path)));
}

RefPtr<Texture> Texture::createSolid(int width, int height, Color4B c) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return createFromPixels(width, height, std::move(px));
}

RefPtr<Texture> Texture::createFromFile(const std::string& path, const std::string& name) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        logTag("texture", "cannot load picture %s: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        logTag("texture", "cannot convert picture %s: %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> px(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(px.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    int w = rgba->w, h = rgba->h;
    SDL_FreeSurface(rgba);
    return createFromPixels(w, h, std::move(px), name.empty() ? path : name);
}

Size Texture::contentSize() const {
    float s = Director::instance().contentScaleFactor();
    return {static_cast<float>(width_) / s, static_cast<float>(height_) / s};
}

void Texture::replacePixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
}

} // namespace engine
