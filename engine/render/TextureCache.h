#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

/// Shared textures keyed by the name they were asked for. The cache holds
/// one reference per entry; removing an entry never frees a texture that a
/// sprite still holds.
///
/// Pictures can also load in the background: the texture is made at once at
/// the picture's size (read from the file header), fully transparent, and a
/// loader thread decodes the pixels, which the frame-loop thread puts into
/// that same texture at a later frame. The loader follows the pending-work
/// protocol of MainThreadQueue, so the simulator sees the pixels on the
/// frame after the request whatever the thread timing.
class TextureCache {
public:
    static TextureCache& instance();

    /// The cached texture for `name`, loading it through the search paths on
    /// first use; nullptr (logged once per call) when the file is missing.
    /// A picture that failed to decode is remembered: later calls answer
    /// nullptr at once, without decoding or logging it again.
    /// While a BackgroundLoads is alive, a picture not cached yet loads as
    /// prefetch() loads it.
    Texture* addImage(const std::string& name);
    /// Starts a background load of each named picture not cached yet; its
    /// texture is in the cache at once. A missing picture is logged once and
    /// skipped; one whose size its header does not tell loads at once.
    void prefetch(const std::vector<std::string>& names);
    Texture* textureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    void removeTexture(Texture* texture);
    /// Also forgets which pictures failed.
    void removeAllTextures();
    /// Whether the picture named `name` failed to decode.
    bool hasFailed(const std::string& name) const { return failed_.contains(name); }
    size_t size() const { return textures_.size(); }
    /// The names of the cached pictures, in no order (benchmarks: what a
    /// screen loaded).
    std::vector<std::string> names() const;
    /// Background loads whose pixels have not arrived yet.
    size_t loading() const { return loads_.size(); }
    /// Frame-loop thread: puts in the pixels the loader has decoded so far
    /// (its wake-ups do it at the next frame).
    void collectLoads();
    /// Frame-loop thread: waits for every background load to be decoded and
    /// puts the pixels in, so that none arrives later (a reset of the frame
    /// loop, shutdown).
    void finishLoads();

    /// When on, a picture not cached yet gets the size its file's header
    /// gives and is decoded only when its pixels are first read
    /// (Texture::createDecodedOnUse): for the simulator, which draws a
    /// picture only for a screenshot. One whose header does not tell the
    /// size decodes at once.
    void setDecodeOnUse(bool on) { decodeOnUse_ = on; }

    /// While one is alive, addImage loads pictures in the background: for a
    /// screen built behind a transition, whose pictures are not seen before
    /// their pixels arrive. Frame-loop thread; scopes may nest.
    class BackgroundLoads {
    public:
        BackgroundLoads() { ++instance().background_; }
        ~BackgroundLoads() { --instance().background_; }
        BackgroundLoads(const BackgroundLoads&) = delete;
        BackgroundLoads& operator=(const BackgroundLoads&) = delete;
    };

private:
    struct Load {
        std::string name;
        std::string path;
        WeakRef<Texture> texture;
    };

    /// Caches a transparent texture of the picture's size for `name` and has
    /// the loader decode `path` into it; nullptr when the header does not
    /// tell the size (or it is too large to hold).
    Texture* startLoad(const std::string& name, const std::string& path);
    /// Frame-loop thread: the loader's answer for load `id`.
    void finishLoad(uint64_t id, DecodedImage image, bool ok, const std::string& error);

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_map<uint64_t, Load> loads_;
    std::unordered_set<std::string> failed_;
    uint64_t nextLoad_ = 1;
    int background_ = 0;
    bool decodeOnUse_ = false;
};

} // namespace engine
