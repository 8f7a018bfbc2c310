#pragma once

#include "engine/node/Node.h"
#include "engine/render/Texture.h"
#include "engine/text/TextRasterizer.h"

#include <string>
#include <string_view>

namespace engine {

/// A text node. It re-rasterises only when its text, font, size or box
/// changes, and only when drawn. Content size is the box, or the text's
/// own size when there is no box. Anchor (0.5, 0.5).
class Label : public Node {
public:
    static RefPtr<Label> createWithTTF(std::string_view text, std::string fontFile, float size,
                                       Size box = {}, TextHAlign h = TextHAlign::Left,
                                       TextVAlign v = TextVAlign::Top);
    static RefPtr<Label> createWithSystemFont(std::string_view text, std::string fontName,
                                              float size, Size box = {},
                                              TextHAlign h = TextHAlign::Left,
                                              TextVAlign v = TextVAlign::Top);
    const char* typeName() const override { return "Label"; }

    /// Setting the same text again costs only the comparison.
    void setString(std::string_view text);
    const std::string& string() const { return text_; }
    void setDimensions(Size box);
    void setFontSize(float size);
    void setFont(std::string font);
    void setHorizontalAlignment(TextHAlign h);
    void setVerticalAlignment(TextVAlign v);
    const LabelStyle& style() const { return style_; }

    /// The rasterised text, or nullptr before the first draw.
    Texture* texture() const { return texture_.get(); }
    /// How many times the text has been rasterised (tests, benchmarks).
    int rasterizeCount() const { return rasterizeCount_; }
    /// Rasterises now if anything changed (draw does it too).
    void updateTexture();

    /// Rasterises before the transform is taken, so a frame that changes
    /// the text already places it by its new size.
    void visit(DrawList& list, const Affine& parentWorld, float parentOpacity) override;
    void draw(DrawList& list, const Affine& world, float opacity) override;

    /// Installs the process-wide text service; nullptr removes it.
    static void setRasterizer(TextRasterizer* rasterizer);
    static TextRasterizer* rasterizer();

protected:
    Label(std::string_view text, LabelStyle style);

    bool moveQuads(DrawQuad* quads, size_t count, const Affine& world) const override;

private:
    void changed();
    // Where the text's picture lies in the content rectangle.
    Rect pictureRect() const;

    std::string text_;
    LabelStyle style_;
    RefPtr<Texture> texture_;
    bool dirty_ = true;
    int rasterizeCount_ = 0;
    std::vector<uint8_t> scratch_;
};

} // namespace engine
