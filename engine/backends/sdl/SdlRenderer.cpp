/*
 * Converts a draw list's quads from design coordinates to output pixels and paints them in list
 * order. Triangles collect in shared vertex and index buffers, which flush sends out when the
 * texture changes, before a direct copy, and at the end of the list. On SDL's software renderer,
 * upright quads bypass the buffers through copyRect. Uploads are kept by texture id and outlive a
 * draw, with weak references telling sweep which ones to destroy.
 */
#include "engine/backends/sdl/SdlRenderer.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {
// Dead textures' uploads are looked for once every this many draws.
constexpr int64_t kSweepInterval = 120;
} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // If the query fails this stays false, and all quads then take the triangle path.
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    vertices_.reserve(4 * 512);
    indices_.reserve(6 * 512);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, up] : uploads_)
        SDL_DestroyTexture(up.texture);
}

Rect SdlRenderer::letterbox(Size output, Size design) {
    if (design.width <= 0 || design.height <= 0) return {0, 0, output.width, output.height};
    // The smaller ratio lets the whole design fit. A 320 x 480 design in a 640 x 1136 output gets
    // min(2, 2.37) = 2, so it covers 640 x 960 with bars of (1136 - 960) / 2 = 88 pixels above and
    // below.
    float s = std::min(output.width / design.width, output.height / design.height);
    float w = design.width * s, h = design.height * s;
    return {(output.width - w) / 2, (output.height - h) / 2, w, h};
}

void SdlRenderer::fail(const char* what) {
    // draw clears the flag when it starts, so only the first failure within a draw is logged.
    if (!failed_) logTag("render", "%s: %s", what, SDL_GetError());
    failed_ = true;
}

SDL_Texture* SdlRenderer::upload(const Texture& texture) {
    int w = texture.pixelWidth(), h = texture.pixelHeight();
    if (w <= 0 || h <= 0) return nullptr;
    auto it = uploads_.find(texture.id());
    if (it != uploads_.end() && it->second.version == texture.version()) return it->second.texture;
    if (it == uploads_.end()) {
        it = uploads_.emplace(texture.id(), Upload{}).first;
        // A weak reference, so that an upload does not keep its engine texture alive; sweep relies
        // on it going null.
        it->second.source = WeakRef<Texture>(const_cast<Texture*>(&texture));
    }
    Upload& up = it->second;
    // An SDL texture's size is fixed at creation, so a picture that changed size needs a new one.
    if (up.texture && (up.width != w || up.height != h)) {
        SDL_DestroyTexture(up.texture);
        up.texture = nullptr;
    }
    if (!up.texture) {
        up.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!up.texture) {
            fail("cannot create a texture");
            // Drops the entry so that the map, and with it uploadedCount, holds no upload without
            // a texture.
            uploads_.erase(it);
            return nullptr;
        }
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
        up.width = w;
        up.height = h;
    }
    if (SDL_UpdateTexture(up.texture, nullptr, texture.pixels().data(), w * 4) != 0) {
        fail("cannot upload a texture");
        return nullptr;
    }
    up.version = texture.version();
    ++uploadCount_;
    // Comes after the update, which reads these pixels.
    if (releaseUploaded_) const_cast<Texture&>(texture).releasePixels();
    return up.texture;
}

void SdlRenderer::sweep() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->second.source) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        it = uploads_.erase(it);
    }
}

bool SdlRenderer::flush(SDL_Texture* texture) {
    if (vertices_.empty()) return true;
    int rc =
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    // Cleared even when the call failed, so the next batch starts empty and the refused quads are
    // not sent again.
    vertices_.clear();
    indices_.clear();
    if (rc != 0) {
        fail("cannot draw geometry");
        return false;
    }
    return true;
}

bool SdlRenderer::isUpright(const SDL_FPoint (&p)[4]) {
    // bl-br and tl-tr horizontal, bl-tl and br-tr vertical, within a
    // fraction of a pixel; mirror images included.
    constexpr float kSlack = 1.0f / 256;
    // The slack of 1/256 pixel absorbs float rounding from scaling. A quad turned by 90 degrees
    // fails the test, because its bl-br edge is then vertical.
    auto same = [](float a, float b) { return std::fabs(a - b) <= kSlack; };
    return same(p[0].y, p[1].y) && same(p[2].y, p[3].y) && same(p[0].x, p[3].x) &&
           same(p[1].x, p[2].x);
}

bool SdlRenderer::copyRect(SDL_Texture* texture, const DrawQuad& q, const SDL_FPoint (&p)[4]) {
    // Takes minimum and absolute values because a mirrored quad has its corners in reverse order,
    // while a destination rectangle needs a positive size.
    SDL_FRect dst{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::fabs(p[1].x - p[0].x),
                  std::fabs(p[0].y - p[3].y)};
    if (dst.w <= 0 || dst.h <= 0) return true;
    if (!texture) {
        // An opaque fill covers what is below whether blended or not, and
        // the software renderer fills many times faster without blending
        // (a transition's full-screen black).
        const bool opaque = q.color.a == 255;
        bool ok =
            SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a) == 0 &&
            (!opaque || SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE) == 0) &&
            SDL_RenderFillRectF(renderer_, &dst) == 0;
        // Restored even after a failure, since draw sets blending once and later translucent fills
        // depend on it.
        if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        if (!ok) fail("cannot fill a rectangle");
        return ok;
    }
    int w = q.texture->pixelWidth(), h = q.texture->pixelHeight();
    float uMin = std::min(q.u0, q.u1), vMin = std::min(q.v0, q.v1);
    // Turns texture coordinates into whole pixels: u from 0.25 to 0.5 on a picture 256 wide gives
    // x = 64 and a width of 64.
    SDL_Rect src{static_cast<int>(std::lround(uMin * w)), static_cast<int>(std::lround(vMin * h)),
                 static_cast<int>(std::lround(std::fabs(q.u1 - q.u0) * w)),
                 static_cast<int>(std::lround(std::fabs(q.v1 - q.v0) * h))};
    if (src.w <= 0 || src.h <= 0) return true;
    // u runs from bl to br, v from the top corners down to the bottom ones.
    bool mirrorX = (p[1].x < p[0].x) != (q.u1 < q.u0);
    bool mirrorY = (p[0].y < p[3].y) != (q.v1 < q.v0);
    // An axis is flipped when exactly one of the corners and the texture coordinates runs
    // backwards; if both do, the two cancel out.
    auto flip = static_cast<SDL_RendererFlip>((mirrorX ? SDL_FLIP_HORIZONTAL : 0) |
                                              (mirrorY ? SDL_FLIP_VERTICAL : 0));
    // Colour and alpha modulation stay set on the SDL texture, so they are set anew for each copy,
    // or the previous quad's tint would carry over.
    bool ok = SDL_SetTextureColorMod(texture, q.color.r, q.color.g, q.color.b) == 0 &&
              SDL_SetTextureAlphaMod(texture, q.color.a) == 0 &&
              SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, flip) == 0;
    if (!ok) fail("cannot copy a picture");
    return ok;
}

bool SdlRenderer::draw(const DrawList& list, int outputWidth, int outputHeight, Size design) {
    failed_ = false;
    // Runs before any quad is batched, so no texture waiting in a batch can be destroyed here.
    if (++draws_ % kSweepInterval == 0) sweep();

    bool ok = SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0 &&
              SDL_RenderSetClipRect(renderer_, nullptr) == 0 && SDL_RenderClear(renderer_) == 0;
    if (!ok) fail("cannot clear the output");
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    Rect vp =
        letterbox({static_cast<float>(outputWidth), static_cast<float>(outputHeight)}, design);
    float scale = design.width > 0 ? vp.size.width / design.width : 1;
    // Whatever lies outside the design area stays behind the bars.
    SDL_Rect clip{static_cast<int>(std::lround(vp.minX())),
                  static_cast<int>(std::lround(vp.minY())),
                  static_cast<int>(std::lround(vp.size.width)),
                  static_cast<int>(std::lround(vp.size.height))};
    SDL_RenderSetClipRect(renderer_, &clip);

    // Consecutive quads with the same texture go out in one call.
    SDL_Texture* batch = nullptr;
    for (const DrawQuad& q : list.quads()) {
        SDL_Texture* tex = nullptr;
        if (q.texture) {
            tex = upload(*q.texture);
            if (!tex) continue;
        }
        SDL_FPoint p[4];
        // Design y grows upwards and output y downwards, hence the subtraction. With a design
        // height of 480, scale 2 and an 88 pixel bar, y = 480 lands at 88 and y = 0 at 88 + 960 =
        // 1048.
        for (int i = 0; i < 4; ++i)
            p[i] = {vp.minX() + q.corners[i].x * scale,
                    vp.minY() + (design.height - q.corners[i].y) * scale};
        if (software_ && isUpright(p)) {
            // Quads already collected lie beneath this one, so they must be drawn first. With
            // flush on the left of &&, it still runs after an earlier failure.
            ok = flush(batch) && ok;
            batch = nullptr;
            ok = copyRect(tex, q, p) && ok;
            continue;
        }
        // The collected vertices belong to the old texture and go out with it before the batch
        // changes hands. Untextured quads batch together under a null texture.
        if (tex != batch) {
            ok = flush(batch) && ok;
            batch = tex;
        }
        SDL_Color c{q.color.r, q.color.g, q.color.b, q.color.a};
        // Corners are bl, br, tr, tl; (u0, v0) is the picture's top-left.
        const float us[4] = {q.u0, q.u1, q.u1, q.u0};
        const float vs[4] = {q.v1, q.v1, q.v0, q.v0};
        // Indices count from the start of the batch: the second quad has base 4 and adds 4, 5, 6
        // and 4, 5 + 1, 7 as its two triangles.
        int base = static_cast<int>(vertices_.size());
        for (int i = 0; i < 4; ++i)
            vertices_.push_back({p[i], c, {us[i], vs[i]}});
        // The software renderer would turn an exact rectangle (a quarter
        // turn) into a plain copy and mirror it; a 1/64 pixel nudge keeps it
        // on the triangle path.
        if (software_) vertices_[base + 3].position.x += 1.0f / 64;
        for (int i : {0, 1, 2, 0, 2, 3})
            indices_.push_back(base + i);
    }
    // The loop flushes only on a change, so the last batch is still waiting here.
    ok = flush(batch) && ok;
    // Lifts the clip so that later drawing on this renderer is not confined to the design area.
    SDL_RenderSetClipRect(renderer_, nullptr);
    return ok;
}

} // namespace engine::sdl
