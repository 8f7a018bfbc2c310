#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/ImageDecoder.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A picture in memory: RGBA bytes (8 bits each, straight alpha), row by row
/// from the top. Backends upload it on first draw and again whenever
/// version() changes.
class Texture : public Ref {
public:
    /// Decodes a PNG or JPEG file with the installed ImageDecoder; nullptr
    /// (and a log line) when it cannot. `name` is what path() reports (the
    /// name asked for); the file path when empty. Frame-loop thread.
    static RefPtr<Texture> createFromFile(const std::string& path, const std::string& name = {});
    /// Takes a picture decoded on any thread; nullptr when it is malformed.
    static RefPtr<Texture> createFromImage(DecodedImage image, std::string path = {});
    /// Takes the given pixels (width * height * 4 bytes).
    static RefPtr<Texture> createFromPixels(int width, int height, std::vector<uint8_t> rgba,
                                            std::string path = {});
    /// A picture of the size its file's header gives whose pixels are decoded
    /// from `file` the first time they are read: for a run that never shows
    /// most pictures. One that then fails to decode stays transparent (and a
    /// line is logged). `path` is what path() reports.
    static RefPtr<Texture> createDecodedOnUse(int width, int height, std::string file,
                                              std::string path);
    /// A solid-colour picture (tests and placeholders).
    static RefPtr<Texture> createSolid(int width, int height, Color4B color);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    /// Size in design units: pixels divided by the content scale.
    Size contentSize() const;
    /// Pixels per design unit that contentSize() divides by (1 unless the
    /// frame loop sets the screen's content scale).
    static void setContentScaleFactor(float scale) {
        contentScale_.store(scale, std::memory_order_relaxed);
    }
    static float contentScaleFactor() { return contentScale_.load(std::memory_order_relaxed); }
    const std::vector<uint8_t>& pixels() const {
        if (!pendingFile_.empty()) decodePending();
        return pixels_;
    }
    /// Made by createDecodedOnUse and not read yet: no pixels in memory.
    bool pixelsPending() const { return !pendingFile_.empty(); }
    /// The path it was loaded from, as asked for ("" for generated pictures).
    const std::string& path() const { return path_; }
    /// Unique for the life of the process; backends key their uploads on it.
    uint64_t id() const { return id_; }
    /// Bumped on every change of the pixels.
    uint32_t version() const { return version_; }

    /// Replaces the pixels (labels re-rasterising); bumps version(). `file`
    /// is where the same pixels can be decoded again (empty: nowhere).
    void replacePixels(int width, int height, std::vector<uint8_t> rgba, std::string file = {});
    /// Lets go of the pixels of a picture read from a file, for a backend
    /// that holds its own copy: they are decoded from the file again if
    /// read later. Nothing for other textures.
    void releasePixels();

    /// Number of textures alive (tests: a removed cache entry keeps its texture
    /// alive while a sprite holds it).
    static int64_t liveTextures();

private:
    Texture(int width, int height, std::vector<uint8_t> rgba, std::string path);
    ~Texture() override;
    void decodePending() const;

    int width_ = 0, height_ = 0;
    // Filled from pendingFile_ on first read when that is set.
    mutable std::vector<uint8_t> pixels_;
    mutable std::string pendingFile_;
    // The file the pixels were decoded from (empty: made otherwise).
    std::string file_;
    std::string path_;
    uint64_t id_;
    uint32_t version_ = 1;
    static inline std::atomic<float> contentScale_{1};
};

} // namespace engine
