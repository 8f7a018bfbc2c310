/*
 * Default text measuring for rasterisers without real glyphs, computed from UTF-8 lead bytes and
 * font size.
 */
#include "engine/text/TextRasterizer.h"

namespace engine {

bool TextRasterizer::measure(std::string_view text, const LabelStyle& style, float pixelScale,
                             float& width, FontMetrics& metrics) {
    estimate(text, style, pixelScale, width, metrics);
    return true;
}

void TextRasterizer::estimate(std::string_view text, const LabelStyle& style, float pixelScale,
                              float& width, FontMetrics& metrics) {
    // Font size 20 at scale 2 gives 40 pixels; "aé中" counts 0.5 + 0.5 + 1 = 2 ems, so 80 wide,
    // with ascent 32, descent 8 and height 50.
    float size = style.fontSize * pixelScale;
    float ems = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) == 0x80) continue; // inside a character
        ems += b >= 0xE0 ? 1.0f : 0.5f;   // three bytes and more: a wide character
    }
    width = ems * size;
    metrics.ascent = size * 0.8f;
    metrics.descent = size * 0.2f;
    metrics.height = size * 1.25f;
}

} // namespace engine
