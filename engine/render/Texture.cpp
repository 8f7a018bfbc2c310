/*
 * Makes textures from pixels, a solid colour or a picture file, and lets file-backed ones drop
 * their pixels and decode them again later. A non-empty pendingFile_ means the pixels are still to
 * be decoded from that file; decodePending() does it, and releasePixels() returns a texture to
 * that state. The id stays for the texture's life, while replacePixels() raises the version.
 */
#include "engine/render/Texture.h"

#include "engine/platform/Log.h"
#include "engine/render/DrawList.h"

#include <atomic>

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
    // Negative sides are refused before the cast, which would wrap them to huge values. Casting
    // first makes the whole product size_t: 2 by 3 pixels need exactly 24 bytes.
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
    DecodedImage image;
    std::string error;
    if (!decodeImageFile(path, image, error)) {
        logTag("texture", "cannot load picture %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    RefPtr<Texture> texture = createFromImage(std::move(image), name.empty() ? path : name);
    // Knowing its file is what lets releasePixels() drop this texture's pixels.
    if (texture) texture->file_ = path;
    return texture;
}

RefPtr<Texture> Texture::createDecodedOnUse(int width, int height, std::string file,
                                            std::string path) {
    if (width < 0 || height < 0 || file.empty()) return nullptr;
    auto texture = RefPtr<Texture>::adopt(new Texture(width, height, {}, std::move(path)));
    texture->file_ = file;
    texture->pendingFile_ = std::move(file);
    return texture;
}

// The pending name is cleared before decoding, so a failure is logged once and not tried again.
// The texture then gets fully transparent pixels of its declared size, so its dimensions hold
// either way.
void Texture::decodePending() const {
    std::string file = std::move(pendingFile_);
    pendingFile_.clear();
    DecodedImage image;
    std::string error;
    if (decodeImageFile(file, image, error) && (image.width != width_ || image.height != height_))
        error = "its size differs from its header";
    if (!error.empty()) {
        logTag("texture", "cannot load picture %s: %s", path_.c_str(), error.c_str());
        pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
        return;
    }
    pixels_ = std::move(image.rgba);
}

RefPtr<Texture> Texture::createFromImage(DecodedImage image, std::string path) {
    return createFromPixels(image.width, image.height, std::move(image.rgba), std::move(path));
}

Size Texture::contentSize() const {
    // At a scale factor of 2, a picture 200 pixels wide is 100 units wide.
    float s = contentScaleFactor();
    return {static_cast<float>(width_) / s, static_cast<float>(height_) / s};
}

void Texture::releasePixels() {
    // Without a file the pixels could not be had again, and a pending texture has none to drop.
    if (file_.empty() || !pendingFile_.empty()) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
    pendingFile_ = file_;
}

void Texture::replacePixels(int width, int height, std::vector<uint8_t> rgba, std::string file) {
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return;
    // Quads of other nodes showing this picture were mapped by its size.
    if (width != width_ || height != height_) DrawList::invalidateRanges();
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // A name left pending would let a later decode overwrite the new pixels.
    pendingFile_.clear();
    file_ = std::move(file);
    // The id stays the same, so this is how ShownPicture::matches() notices the new pixels.
    ++version_;
}

} // namespace engine
