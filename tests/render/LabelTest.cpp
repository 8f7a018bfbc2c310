/*
 * Draws labels through the engine's frame loop and looks at the pictures the rasteriser makes:
 * when they are redrawn, where their ink lies and what happens without a font. Most tests build a
 * Label, pass it to show, which adds it to the scene and runs one frame, and then read its texture
 * or the last quad of the Director's draw list. Label positions and boxes are in design units,
 * textures in pixels, two to a unit. The rasteriser, the file lookup and the log observer are
 * process-wide, so the fixture undoes its changes to them.
 */
#include "engine/node/Label.h"

#include "EngineFixture.h"
#include "engine/backends/sdl/TtfRasterizer.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// What a rasterised picture holds.
struct Ink {
    int pixels = 0; // pixels with any coverage
    // Starting values that the first pixel replaces; in a picture without ink minX stays above
    // maxX.
    int minX = 1 << 30, maxX = -1;
    bool allWhite = true; // text comes out white; the tint colours it
};

// `rowTo` is exclusive, and a negative value means down to the last row, so the two halves of a
// picture can be measured apart.
Ink inkOf(const Texture& t, int rowFrom = 0, int rowTo = -1) {
    Ink ink;
    if (rowTo < 0) rowTo = t.pixelHeight();
    const auto& px = t.pixels();
    for (int y = rowFrom; y < rowTo; ++y)
        for (int x = 0; x < t.pixelWidth(); ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * t.pixelWidth() + x) * 4];
            // Pixels less than half covered are skipped, so faint edges neither widen the extent
            // nor count in the colour check.
            if (p[3] < 128) continue;
            ++ink.pixels;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            if (p[0] != 255 || p[1] != 255 || p[2] != 255) ink.allWhite = false;
        }
    return ink;
}

class LabelTest : public EngineFixture {
protected:
    // The engine comes up before the rasteriser, and TearDown goes the other way round.
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(sdl::TtfRasterizer::install());
        savedRoot_ = FileUtils::instance().resourceRoot();
        savedPaths_ = FileUtils::instance().searchPaths();
        setLogObserver(
            [](std::string_view tag, std::string_view text, void* self) {
                if (tag == "text") static_cast<LabelTest*>(self)->logs_.emplace_back(text);
            },
            this);
    }
    void TearDown() override {
        // The observer holds a pointer to this fixture, so it goes first.
        setLogObserver(nullptr, nullptr);
        sdl::TtfRasterizer::uninstall();
        FileUtils::instance().setResourceRoot(savedRoot_);
        FileUtils::instance().clearSearchPaths();
        for (const auto& p : savedPaths_)
            FileUtils::instance().addSearchPath(p);
        EngineFixture::TearDown();
    }

    // Places the label at the middle of the 320 x 480 design area. The frame is what rasterises it
    // and fills the draw list. The raw pointer stays good while the scene holds the label.
    Label* show(RefPtr<Label> label) {
        label->setPosition(160, 240);
        scene_->addChild(label);
        frames(1);
        return label.get();
    }

    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
    std::vector<std::string> logs_;
};

TEST_F(LabelTest, RasterisesOnlyWhenTheTextChanges) {
    Label* label = show(Label::createWithSystemFont("100", "Arial", 20));
    ASSERT_EQ(label->rasterizeCount(), 1);
    uint32_t version = label->texture()->version();
    for (int i = 0; i < 10; ++i) {
        // Setting the text it already has must not mark the label as changed.
        label->setString("100");
        frames(1);
    }
    EXPECT_EQ(label->rasterizeCount(), 1);
    EXPECT_EQ(label->texture()->version(), version);

    label->setString("2000");
    // Three frames after a single change: the count may rise by one only, not once per frame.
    frames(3);
    EXPECT_EQ(label->rasterizeCount(), 2);
    EXPECT_NE(label->texture()->version(), version);
    // Wider text, wider label (it has no box).
    EXPECT_GT(label->contentSize().width, label->texture()->contentSize().width - 0.01f);
}

TEST_F(LabelTest, FrameThatChangesTheTextCentresItByItsNewSize) {
    // Corners 0 and 1 are the two ends of one horizontal edge, so their mean is the middle of the
    // quad drawn last.
    auto centreX = [] {
        const DrawQuad& q = Director::instance().drawList().quads().back();
        return (q.corners[0].x + q.corners[1].x) / 2;
    };
    Label* label = show(Label::createWithSystemFont("1", "Arial", 20));
    EXPECT_NEAR(centreX(), 160, 0.5f);
    label->setString("1000000");
    // Just one frame. Were the quad placed with the old size, text growing from 10 to 70 units
    // would start at 155 and have its middle at 190.
    frames(1);
    EXPECT_NEAR(centreX(), 160, 0.5f);
}

TEST_F(LabelTest, TrueTypeFontFromTheResourceTree) {
    std::string root = KURI_RESOURCE_DIR;
    FileUtils::instance().setResourceRoot(root);
    // Leaves "fonts" as the only search path, so the bare file name can be found nowhere else but
    // there or in the root.
    FileUtils::instance().clearSearchPaths();
    FileUtils::instance().addSearchPath("fonts");
    ASSERT_FALSE(FileUtils::instance().fullPathForFilename("Marker Felt.ttf").empty())
        << "the resource tree has no fonts/Marker Felt.ttf: the build puts it there";
    Label* label = show(Label::createWithTTF("Harvest", "Marker Felt.ttf", 24));
    ASSERT_NE(label->texture(), nullptr);
    Ink ink = inkOf(*label->texture());
    EXPECT_GT(ink.pixels, 100);
    EXPECT_TRUE(ink.allWhite);
    // 24 units at content scale 2: a line about 48 pixels high.
    EXPECT_GE(label->texture()->pixelHeight(), 40);
    // The range is wide because a line's height comes from the font's own metrics, not from the
    // size alone.
    EXPECT_LE(label->texture()->pixelHeight(), 80);
    // A font that cannot be found logs a line, so silence shows this one was used.
    EXPECT_TRUE(logs_.empty());
}

TEST_F(LabelTest, SystemFontDrawsChinese) {
    Label* label = show(Label::createWithSystemFont("栗子", "Helvetica", 30));
    ASSERT_NE(label->texture(), nullptr);
    EXPECT_GT(inkOf(*label->texture()).pixels, 200);
    // Two square ideographs: about twice as wide as high.
    Size s = label->contentSize();
    // Two glyphs at size 30 take about 60 units; one alone, about 30, would not reach 45.
    EXPECT_GT(s.width, 1.5f * 30);
}

TEST_F(LabelTest, HorizontalAlignmentMovesTheInk) {
    // A box twice as wide as the text; two lines of different length.
    struct Case {
        TextHAlign align;
        const char* name;
    };
    const Case cases[] = {
        {TextHAlign::Left, "left"}, {TextHAlign::Center, "center"}, {TextHAlign::Right, "right"}};
    std::vector<float> firstLineStart;
    for (const Case& c : cases) {
        auto label = Label::createWithSystemFont("ab\nabcdefgh", "Arial", 20, {240, 100}, c.align);
        Label* l = show(label);
        const Texture& t = *l->texture();
        // The upper half of the picture holds the short line and the lower half the long one.
        Ink top = inkOf(t, 0, t.pixelHeight() / 2);
        Ink bottom = inkOf(t, t.pixelHeight() / 2);
        ASSERT_GT(top.pixels, 0) << c.name;
        ASSERT_GT(bottom.pixels, 0) << c.name;
        // Where the short line starts, in design units from the box's left.
        const DrawQuad& q = Director::instance().drawList().quads().back();
        // The box is 240 wide and centred on 160, so its left edge is at 40. A quad starting at
        // 100 with ink from pixel 20 gives 60 + 10 = 70 units.
        float left = q.corners[0].x - (160 - 120);
        firstLineStart.push_back(left + top.minX / 2.0f);
        if (c.align == TextHAlign::Left) {
            EXPECT_NEAR(top.minX, bottom.minX, 4) << c.name;
        } else if (c.align == TextHAlign::Right) {
            EXPECT_NEAR(top.maxX, bottom.maxX, 8) << c.name;
        } else {
            // Each sum is twice a line's middle, so 12 allows the middles to lie 6 pixels apart.
            EXPECT_NEAR(top.minX + top.maxX, bottom.minX + bottom.maxX, 12) << c.name;
        }
        // Taken out so the next round's draw list ends with its own label.
        l->removeFromParent();
    }
    // Each alignment must start the short line at least 20 units further right than the one
    // before.
    EXPECT_LT(firstLineStart[0] + 20, firstLineStart[1]);
    EXPECT_LT(firstLineStart[1] + 20, firstLineStart[2]);
    EXPECT_GT(firstLineStart[2], 120) << "right-aligned text ends near the box's right edge";
}

// A text drawn again (a day number coming back) comes out as it did the
// first time, after others and past the texts the rasteriser keeps; the same
// text at another size, in a box or cut by one is a picture of its own.
TEST_F(LabelTest, TextDrawnAgainComesOutTheSame) {
    // A rasteriser of its own, called without a label, so nothing but its own memory of earlier
    // texts can affect the result.
    sdl::TtfRasterizer r;
    LabelStyle style;
    style.font = "Arial";
    style.fontSize = 20;
    style.systemFont = true;
    struct Picture {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        // Compares the size and every byte, so "the same" means identical pixels.
        bool operator==(const Picture&) const = default;
    };
    auto draw = [&r](const std::string& text, const LabelStyle& s) {
        Picture p;
        EXPECT_TRUE(r.rasterize(text, s, 2, p.width, p.height, p.rgba)) << text;
        return p;
    };
    const Picture first = draw("12", style);
    ASSERT_GT(first.width, 0);
    EXPECT_EQ(draw("12", style), first);
    // Draws 100 to 199, none of which is "12", to push the first text out of what is kept.
    for (int i = 0; i < 100; ++i)
        draw(std::to_string(i + 100), style);
    EXPECT_EQ(draw("12", style), first);

    LabelStyle larger = style;
    larger.fontSize = 30;
    EXPECT_GT(draw("12", larger).height, first.height);
    LabelStyle cut = style;
    cut.box = {100, 5};
    // A box 5 units high at scale 2 leaves exactly 10 rows, less than the text needs.
    EXPECT_EQ(draw("12", cut).height, 10);
    // The cut picture must not have taken the place of the full one for the same text.
    EXPECT_EQ(draw("12", style), first);
}

TEST_F(LabelTest, BoxWidthWrapsLongText) {
    Label* wide = show(Label::createWithSystemFont("one two three four five six", "Arial", 20));
    Label* boxed =
        show(Label::createWithSystemFont("one two three four five six", "Arial", 20, {100, 200}));
    ASSERT_NE(wide->texture(), nullptr);
    ASSERT_NE(boxed->texture(), nullptr);
    EXPECT_LE(boxed->texture()->pixelWidth(), 200);
    // At least three lines, measured against the height of the same text on one line.
    EXPECT_GE(boxed->texture()->pixelHeight(), 3 * wide->texture()->pixelHeight());
    // A label with a box reports the box as its size, however much of it the text fills.
    EXPECT_EQ(boxed->contentSize(), Size(100, 200));
}

TEST_F(LabelTest, EmptyTextAndMissingFontsDrawNothing) {
    Label* empty = show(Label::createWithSystemFont("", "Arial", 20));
    // An empty text still has a texture, of size zero, so callers need no null check here.
    ASSERT_NE(empty->texture(), nullptr);
    EXPECT_EQ(empty->texture()->pixelWidth(), 0);
    EXPECT_EQ(empty->texture()->pixelHeight(), 0);

    Label* a = show(Label::createWithTTF("x", "No Such Font.ttf", 20));
    Label* b = show(Label::createWithTTF("y", "No Such Font.ttf", 22));
    // A new text makes the label try the missing font again, and a second label asks for it at
    // another size; the log must still hold one line.
    a->setString("z");
    frames(1);
    EXPECT_EQ(a->texture()->pixelWidth(), 0);
    EXPECT_EQ(b->texture()->pixelWidth(), 0);
    size_t quadsBefore = Director::instance().drawList().size();
    EXPECT_EQ(logs_.size(), 1u) << "one line per font name";
    // The count above is a non-fatal check, so an empty log would reach the index without this
    // test.
    if (!logs_.empty()) {
        EXPECT_NE(logs_[0].find("No Such Font.ttf"), std::string::npos);
    }
    // Neither missing-font label adds a quad; the empty one neither.
    EXPECT_EQ(quadsBefore, 0u);
}

} // namespace
