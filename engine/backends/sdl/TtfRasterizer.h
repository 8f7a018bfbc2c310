#pragma once

#include "engine/files/MappedFile.h"
#include "engine/text/TextRasterizer.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

/// The labels' text service, with SDL2_ttf. TrueType labels name a font file
/// found through the search paths (or under "fonts/"); system-font labels
/// use one default face that covers Chinese and Japanese, whatever name they
/// ask for ("Bold" in the name makes it bold). Open fonts are kept per file,
/// pixel size and style, and the last few dozen texts drawn are kept as
/// drawn: a label showing a value again (a day, a count) is not drawn anew.
/// Every call holds one lock: a web page is measured on a loader thread
/// while labels rasterise on the frame-loop thread.
class TtfRasterizer : public TextRasterizer {
public:
    /// Starts SDL2_ttf once and installs the process-wide rasteriser with
    /// Label::setRasterizer. False (logged) when SDL2_ttf cannot start;
    /// labels then draw nothing.
    static bool install();
    /// Uninstalls it and closes its fonts.
    static void uninstall();

    TtfRasterizer() = default;
    ~TtfRasterizer() override;
    TtfRasterizer(const TtfRasterizer&) = delete;
    TtfRasterizer& operator=(const TtfRasterizer&) = delete;

    bool rasterize(std::string_view text, const LabelStyle& style, float pixelScale, int& width,
                   int& height, std::vector<uint8_t>& rgba) override;
    bool measure(std::string_view text, const LabelStyle& style, float pixelScale, float& width,
                 FontMetrics& metrics) override;

    /// The file system-font labels are drawn with: fonts/system-cjk.ttc of
    /// the resources, else the system's WenQuanYi Micro Hei, else DejaVu
    /// Sans. Empty when none exists.
    static std::string systemFontPath();
    /// Fonts currently open.
    size_t openFontCount() const { return fonts_.size(); }

private:
    /// The open font for `style` at `pixels`, or nullptr (logged once per
    /// name); `path` is its file, as found (empty: none). `unhinted` for
    /// measures that must not depend on the file's hinting.
    TTF_Font* font(const LabelStyle& style, const std::string& path, int pixels,
                   bool unhinted = false);
    void closeAll();
    /// Finds the system font and maps its file, unless found already. On
    /// the frame-loop thread, with the lock held.
    void findSystemFont();
    bool rasterizeLocked(std::string_view text, const LabelStyle& style, float pixelScale,
                         int& width, int& height, std::vector<uint8_t>& rgba);

    std::mutex mutex_;
    std::string systemPath_; // systemFontPath() as findSystemFont() found it
    MappedFile systemFile_;  // its file, mapped

    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    // A text as drawn, keyed by font file, sizes, alignment and text.
    struct Drawn {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        uint64_t lastUse = 0;
    };
    std::unordered_map<std::string, Drawn> drawn_;
    uint64_t uses_ = 0;
    std::string key_;
    std::set<std::string> reported_; // font names already logged as unusable
    std::string text_;               // NUL-terminated copy for SDL2_ttf
};

} // namespace engine::sdl
