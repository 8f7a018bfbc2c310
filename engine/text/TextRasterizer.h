#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

/// How a label's text is to be rasterised.
struct LabelStyle {
    /// A TrueType file found through the search paths, or a system font name.
    std::string font;
    float fontSize = 12;
    /// The box the text is laid out in (design units); zero means as large
    /// as the text. Text wraps at the box width.
    Size box;
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    bool systemFont = false;
};

/// The vertical measures of a font, in pixels.
struct FontMetrics {
    float ascent = 0;  // above the baseline
    float descent = 0; // below it
    float height = 0;  // from one line to the next
};

/// Turns text into pixels. A backend implements it and the program installs
/// it with Label::setRasterizer; without one, labels hold their text but
/// draw nothing.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    /// Renders `text` in white (colour comes from the label's tint) at
    /// `pixelScale` pixels per design unit, wrapped at the box width when the
    /// style has a box, each line aligned horizontally within the block. The
    /// label then places the block in its box. Fills width, height and RGBA
    /// pixels; false on failure.
    virtual bool rasterize(std::string_view text, const LabelStyle& style, float pixelScale,
                           int& width, int& height, std::vector<uint8_t>& rgba) = 0;

    /// The width in pixels of `text` laid out on one line (no wrapping) at
    /// `pixelScale`, and the font's metrics. Safe on any thread, also while
    /// another one rasterises (the web view lays pages out on its loader
    /// threads). The default estimates from the font size alone, for
    /// rasterisers that draw no real glyphs.
    virtual bool measure(std::string_view text, const LabelStyle& style, float pixelScale,
                         float& width, FontMetrics& metrics);

    /// The estimate the default measure() gives: half the font size a
    /// character, a whole one for Chinese and Japanese.
    static void estimate(std::string_view text, const LabelStyle& style, float pixelScale,
                         float& width, FontMetrics& metrics);
};

} // namespace engine
