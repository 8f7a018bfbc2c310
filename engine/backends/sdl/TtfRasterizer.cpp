#include "engine/backends/sdl/TtfRasterizer.h"

#include "engine/files/FileUtils.h"
#include "engine/node/Label.h"
#include "engine/platform/Log.h"
#include "engine/text/LineBreaker.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

namespace engine::sdl {
namespace {

// Fonts asked for at ever new sizes are closed in bulk past this many.
constexpr size_t kMaxOpenFonts = 48;
// Texts kept as drawn; the one used longest ago goes first.
constexpr size_t kMaxDrawnTexts = 64;

// Owned here while Label is handed only the raw pointer, so Label must let go of it before this is
// reset.
std::unique_ptr<TtfRasterizer> gInstalled;

bool isFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string fontFilePath(const std::string& name) {
    const FileUtils& files = FileUtils::instance();
    std::string path = files.fullPathForFilename(name);
    // A bare name such as a.ttf is looked up as given, then as fonts/a.ttf; a name with a slash
    // gets only the first try.
    if (path.empty() && name.find('/') == std::string::npos)
        path = files.fullPathForFilename("fonts/" + name);
    return path;
}

int wrappedAlign(TextHAlign h) {
    switch (h) {
    case TextHAlign::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextHAlign::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case TextHAlign::Left:
        break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

} // namespace

bool TtfRasterizer::install() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logWarning("text", "cannot start the TrueType library: %s", TTF_GetError());
        return false;
    }
    if (!gInstalled) gInstalled = std::make_unique<TtfRasterizer>();
    {
        std::lock_guard<std::mutex> lock(gInstalled->mutex_);
        gInstalled->findSystemFont();
    }
    Label::setRasterizer(gInstalled.get());
    return true;
}

void TtfRasterizer::uninstall() {
    // A different rasteriser installed in the meantime stays in place; only our own pointer is
    // withdrawn.
    if (Label::rasterizer() == gInstalled.get()) Label::setRasterizer(nullptr);
    gInstalled.reset();
}

TtfRasterizer::~TtfRasterizer() {
    closeAll();
}

void TtfRasterizer::closeAll() {
    // Once SDL2_ttf has shut down, the handles can no longer be closed, so they are just
    // forgotten.
    if (TTF_WasInit())
        for (auto& [key, f] : fonts_)
            TTF_CloseFont(f);
    fonts_.clear();
}

std::string TtfRasterizer::systemFontPath() {
    std::string bundled = FileUtils::instance().fullPathForFilename("fonts/system-cjk.ttc");
    if (!bundled.empty()) return bundled;
    for (const char* path : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (isFile(path)) return path;
    return {};
}

void TtfRasterizer::findSystemFont() {
    if (!systemPath_.empty()) return;
    systemPath_ = systemFontPath();
    // Mapped here, on the frame-loop thread: a loader thread that measures
    // a page then opens it from memory. In the browser a worker's file
    // access waits for the main thread, which may be waiting for the lock it
    // holds. A mapping costs only the pages the glyphs read, not the file.
    if (!systemPath_.empty()) systemFile_ = MappedFile(systemPath_);
}

TTF_Font* TtfRasterizer::font(const LabelStyle& style, const std::string& path, int pixels,
                              bool unhinted) {
    if (path.empty()) {
        if (reported_.insert(style.font).second)
            logWarning("text", "font not found: %s", style.font.c_str());
        return nullptr;
    }
    int fontStyle = style.systemFont && style.font.find("Bold") != std::string::npos
                        ? TTF_STYLE_BOLD
                        : TTF_STYLE_NORMAL;
    // Unhinted ones are keyed apart: a style bit the library has no use of.
    auto key = std::make_tuple(path, pixels, fontStyle | (unhinted ? 0x100 : 0));
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* opened =
        path == systemPath_ && !systemFile_.empty()
            ? TTF_OpenFontRW(
                  SDL_RWFromConstMem(systemFile_.data(), static_cast<int>(systemFile_.size())), 1,
                  pixels)
            : TTF_OpenFont(path.c_str(), pixels);
    if (!opened) {
        if (reported_.insert(style.font).second)
            logWarning("text", "cannot open font %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontStyle(opened, fontStyle);
    if (unhinted) TTF_SetFontHinting(opened, TTF_HINTING_NONE);
    if (fonts_.size() >= kMaxOpenFonts) closeAll();
    fonts_.emplace(std::move(key), opened);
    return opened;
}

bool TtfRasterizer::measure(std::string_view text, const LabelStyle& style, float pixelScale,
                            float& width, FontMetrics& metrics) {
    std::lock_guard<std::mutex> lock(mutex_);
    width = 0;
    if (!TTF_WasInit()) return false;
    int pixels = std::max(1, static_cast<int>(std::lround(style.fontSize * pixelScale)));
    const std::string path = style.systemFont ? systemPath_ : fontFilePath(style.font);
    // Unhinted: glyph advances as the font file gives them, not as its
    // hinting rounds them at this size.
    TTF_Font* f = font(style, path, pixels, true);
    if (!f) return false;
    metrics.ascent = static_cast<float>(TTF_FontAscent(f));
    metrics.descent = static_cast<float>(-TTF_FontDescent(f));
    metrics.height = static_cast<float>(TTF_FontLineSkip(f));
    if (text.empty()) return true;
    text_.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, text_.c_str(), &w, &h) != 0) return false;
    width = static_cast<float>(w);
    return true;
}

bool TtfRasterizer::rasterize(std::string_view text, const LabelStyle& style, float pixelScale,
                              int& width, int& height, std::vector<uint8_t>& rgba) {
    std::lock_guard<std::mutex> lock(mutex_);
    return rasterizeLocked(text, style, pixelScale, width, height, rgba);
}

bool TtfRasterizer::rasterizeLocked(std::string_view text, const LabelStyle& style,
                                    float pixelScale, int& width, int& height,
                                    std::vector<uint8_t>& rgba) {
    width = height = 0;
    rgba.clear();
    if (text.empty()) return true;
    if (!TTF_WasInit()) return false;
    int pixels = std::max(1, static_cast<int>(std::lround(style.fontSize * pixelScale)));
    // A rasteriser installed before the resources were known finds the
    // font at its first label.
    if (style.systemFont) findSystemFont();
    const std::string path = style.systemFont ? systemPath_ : fontFilePath(style.font);
    TTF_Font* f = font(style, path, pixels);
    if (!f) return false;

    int wrap =
        style.box.width > 0 ? static_cast<int>(std::lround(style.box.width * pixelScale)) : 0;
    int maxRows =
        style.box.height > 0 ? static_cast<int>(std::lround(style.box.height * pixelScale)) : -1;
    key_.clear();
    for (int n : {pixels, TTF_GetFontStyle(f), wrap, maxRows, static_cast<int>(style.hAlign)})
        key_.append(std::to_string(n)).push_back(' ');
    key_.append(path).push_back('\0');
    key_.append(text);
    if (auto it = drawn_.find(key_); it != drawn_.end()) {
        it->second.lastUse = ++uses_;
        width = it->second.width;
        height = it->second.height;
        rgba = it->second.rgba;
        return true;
    }
    TTF_SetFontWrappedAlign(f, wrappedAlign(style.hAlign));
    // Lines are broken here, by the rules of Chinese and Japanese text
    // (no closing punctuation at a line's start); the font only lays the
    // lines out.
    text_.clear();
    for (const std::string& line :
         LineBreaker::lines(text, static_cast<float>(wrap), [f](std::string_view piece) {
             std::string s(piece);
             int w = 0, h = 0;
             TTF_SizeUTF8(f, s.c_str(), &w, &h);
             return static_cast<float>(w);
         })) {
        if (!text_.empty()) text_.push_back('\n');
        text_.append(line);
    }
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(f, text_.c_str(), {255, 255, 255, 255}, 0);
    if (!drawn) {
        // Text that has no ink at all (only line breaks) is simply empty.
        if (text_.find_first_not_of(" \t\r\n") == std::string::npos) return true;
        logTag("text", "cannot render text in %s: %s", style.font.c_str(), TTF_GetError());
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!converted) {
        logTag("text", "cannot convert rendered text: %s", SDL_GetError());
        return false;
    }
    // Lines past the bottom of a box are cut off.
    int rows = converted->h;
    if (maxRows >= 0) rows = std::min(rows, maxRows);
    width = converted->w;
    height = rows;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    SDL_LockSurface(converted);
    for (int y = 0; y < rows; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<const uint8_t*>(converted->pixels) +
                        static_cast<size_t>(y) * converted->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    if (height == 0) width = 0;
    if (drawn_.size() >= kMaxDrawnTexts) {
        auto oldest = drawn_.begin();
        for (auto it = drawn_.begin(); it != drawn_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        drawn_.erase(oldest);
    }
    drawn_[key_] = {width, height, rgba, ++uses_};
    return true;
}

} // namespace engine::sdl
