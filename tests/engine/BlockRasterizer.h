#pragma once

#include "engine/text/TextRasterizer.h"

#include <cstdint>
#include <string_view>
#include <vector>

/// A text rasteriser for tests: one text line per character, 6 x 10 pixels a
/// character, all white.
class BlockRasterizer : public engine::TextRasterizer {
public:
    bool rasterize(std::string_view text, const engine::LabelStyle&, float, int& width, int& height,
                   std::vector<uint8_t>& rgba) override {
        width = 6 * static_cast<int>(text.size());
        height = 10;
        rgba.assign(static_cast<size_t>(width) * height * 4, 255);
        return true;
    }
};
