#include "LoopbackServer.h"
#include "WebViewFixture.h"
#include "engine/director/Director.h"
#include "engine/node/Label.h"
#include "engine/render/DrawList.h"
#include "engine/text/TextRasterizer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr int kLinks = 40;
// One link a paragraph, each a line of its own.
std::string longPage() {
    std::string html = "<title>Many</title>";
    for (int i = 0; i < kLinks; ++i)
        html +=
            "<p><a href=\"/app" + std::to_string(i) + "\">App " + std::to_string(i) + "</a></p>";
    return html;
}

// Text as a solid block, half the font size a byte wide and 20 units high.
constexpr float kLine = 20;
class BoxRasterizer : public TextRasterizer {
public:
    bool rasterize(std::string_view text, const LabelStyle& style, float scale, int& width,
                   int& height, std::vector<uint8_t>& rgba) override {
        width = static_cast<int>(static_cast<float>(text.size()) * style.fontSize / 2 * scale);
        height = static_cast<int>(kLine * scale);
        rgba.assign(static_cast<size_t>(width) * height * 4, 255);
        return true;
    }
};

/// Installs the block rasteriser for one test.
class Boxes {
public:
    Boxes() : saved_(Label::rasterizer()) { Label::setRasterizer(&boxes_); }
    ~Boxes() { Label::setRasterizer(saved_); }

private:
    BoxRasterizer boxes_;
    TextRasterizer* saved_;
};

class WebScrollTest : public WebViewFixture {
protected:
    void SetUp() override {
        WebViewFixture::SetUp();
        load(server_.url("/long"));
        ASSERT_EQ(finished_.size(), 1u);
        asked_.clear();
    }

    /// Finger down at (x, y), moved by dy in steps, lifted.
    void drag(float y, float dy) {
        Vec2 p{160, y};
        down(p);
        for (int i = 1; i <= 4; ++i)
            move({160, y + dy * static_cast<float>(i) / 4});
        up({160, y + dy});
    }

    LoopbackServer server_{{
        {"/long", {200, longPage(), "", false}},
    }};
};

} // namespace

TEST_F(WebScrollTest, ThePageFollowsTheFingerClampedToItsEnds) {
    const float maxScroll = view_->contentHeight() - 480;
    ASSERT_GT(maxScroll, 100);
    ASSERT_FLOAT_EQ(view_->maxScrollOffset(), maxScroll);
    struct Case {
        float start, dy, expected;
    } cases[] = {
        {0, -50, 0},           // down at the top: stays
        {0, 100, 100},         // up: follows the finger exactly
        {100, -30, 70},        // back a little
        {70, 5000, maxScroll}, // far past the end: stops at the last line
        {maxScroll, -5000, 0}, // and back to the top
    };
    for (const auto& c : cases) {
        view_->setScrollOffset(c.start);
        ASSERT_FLOAT_EQ(view_->scrollOffset(), c.start);
        drag(200, c.dy);
        EXPECT_FLOAT_EQ(view_->scrollOffset(), c.expected) << c.start << " by " << c.dy;
    }
    EXPECT_TRUE(asked_.empty()) << "a drag follows no link";
}

TEST_F(WebScrollTest, ATapAfterScrollingFollowsTheLinkUnderTheFinger) {
    Vec2 before = pointOf("App 3");
    float spacing = before.y - pointOf("App 4").y;
    ASSERT_GT(spacing, 10);
    drag(100, spacing);
    ASSERT_FLOAT_EQ(view_->scrollOffset(), spacing);
    EXPECT_FLOAT_EQ(pointOf("App 3").y, before.y + spacing);
    // Where link 3 was before the scroll, link 4 is now.
    tap(before);
    tap(pointOf("App 3"));
    EXPECT_EQ(asked_, (std::vector<std::string>{server_.url("/app4"), server_.url("/app3")}));
}

TEST_F(WebScrollTest, AMoveWithinTheSlopIsStillATap) {
    Vec2 p = pointOf("App 0");
    down(p);
    move({p.x, p.y + WebView::kDragSlop / 2});
    up({p.x, p.y + WebView::kDragSlop / 2});
    EXPECT_FLOAT_EQ(view_->scrollOffset(), 0);
    EXPECT_EQ(asked_, std::vector<std::string>{server_.url("/app0")});
}

// Lines scrolled partly out of a view smaller than the screen are cut at
// its edges (their texture with them), not left out; nothing is drawn
// outside it, and lines wholly outside are hidden.
TEST_F(WebScrollTest, NothingIsDrawnOutsideTheView) {
    Boxes boxes;
    view_->setContentSize({200, 150});
    view_->setPosition(40, 100);
    settle(); // laid out again for the new width
    view_->setScrollOffset(37);
    frames(1);
    const auto& quads = Director::instance().drawList().quads();
    ASSERT_FALSE(quads.empty());
    int cut = 0, texts = 0;
    for (const DrawQuad& q : quads) {
        for (const Vec2& c : q.corners) {
            EXPECT_GE(c.x, 40 - 1e-3f);
            EXPECT_LE(c.x, 240 + 1e-3f);
            EXPECT_GE(c.y, 100 - 1e-3f);
            EXPECT_LE(c.y, 250 + 1e-3f);
        }
        if (!q.texture) continue;
        ++texts;
        cut += q.v0 > 1e-4f || q.v1 < 1 - 1e-4f;
    }
    EXPECT_GE(cut, 1) << "a line cut at an edge";
    EXPECT_LT(texts, kLinks) << "lines outside the view are not drawn";
}
