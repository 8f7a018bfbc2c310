#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

/// Draws draw lists onto an SDL_Renderer it does not own, with
/// SDL_RenderGeometry: straight-alpha blending, linear filtering, the design
/// area letterboxed into the output (uniform scale, centred, black bars).
/// Textures are uploaded once per engine texture and again when its version
/// changes; uploads of textures that died are dropped. On the software
/// renderer, upright quads are drawn as copies (fast), the rest as
/// triangles. Destroy it before its SDL_Renderer.
class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Where a `design` area lands in an `output` of pixels under show-all,
    /// origin top-left.
    static Rect letterbox(Size output, Size design);

    /// Clears the whole output to black and draws `list` into the letterboxed
    /// design area of an `outputWidth` x `outputHeight` target. Does not
    /// present. False (logged) when SDL refused a step.
    bool draw(const DrawList& list, int outputWidth, int outputHeight, Size design = {320, 480});

    /// Textures currently uploaded.
    size_t uploadedCount() const { return uploads_.size(); }
    /// Uploads made so far (first uploads and re-uploads).
    int64_t uploadCount() const { return uploadCount_; }
    /// When on, a picture read from a file lets go of its pixels once they
    /// are uploaded (Texture::releasePixels): the renderer holds them.
    void setReleaseUploadedPictures(bool on) { releaseUploaded_ = on; }

private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        int width = 0, height = 0;
        WeakRef<Texture> source;
    };

    /// The SDL texture for `texture`, uploading when needed; nullptr when it
    /// is empty or cannot be uploaded.
    SDL_Texture* upload(const Texture& texture);
    void sweep();
    bool flush(SDL_Texture* texture);
    /// Whether pixel corners bl, br, tr, tl form an upright rectangle.
    static bool isUpright(const SDL_FPoint (&p)[4]);
    /// Draws an upright quad as a (possibly mirrored) copy or fill: the
    /// software renderer's fast and exact path.
    bool copyRect(SDL_Texture* texture, const DrawQuad& q, const SDL_FPoint (&p)[4]);
    void fail(const char* what);

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Upload> uploads_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int64_t uploadCount_ = 0;
    int64_t draws_ = 0;
    bool failed_ = false; // one log line for a run of failures
    bool software_ = false;
    bool releaseUploaded_ = false;
};

} // namespace engine::sdl
