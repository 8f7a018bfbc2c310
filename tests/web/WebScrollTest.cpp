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
constexpr float kRow = WebView::kRowHeight;

std::string longPage() {
    std::string html = "<title>Many</title>";
    for (int i = 0; i < kLinks; ++i)
        html += "<a href=\"/app" + std::to_string(i) + "\">App " + std::to_string(i) + "</a>";
    return html;
}

// Text as a solid block as wide as the label's box and 20 units a line; text
// longer than 30 bytes takes two lines.
constexpr float kLine = 20;
class BoxRasterizer : public TextRasterizer {
public:
    bool rasterize(std::string_view text, const LabelStyle& style, float scale, int& width,
                   int& height, std::vector<uint8_t>& rgba) override {
        width = static_cast<int>(style.box.width * scale);
        height = static_cast<int>(kLine * (text.size() > 30 ? 2 : 1) * scale);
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

    /// The link row under design height y, as the player sees it.
    static float rowCentre(int row, float scroll) { return 480 - kRow * (row + 0.5f) + scroll; }

    LoopbackServer server_{{
        {"/long", {200, longPage(), "", false}},
        {"/wrap",
         {200,
          "<title>W</title><a href=/long-one>A link whose text takes two lines</a>"
          "<a href=/short>Short</a>",
          "", false}},
    }};
};

} // namespace

TEST_F(WebScrollTest, RowsFollowTheFingerClampedToThePage) {
    const float maxScroll = kRow * (kLinks + 1) - 480;
    ASSERT_FLOAT_EQ(view_->contentHeight(), kRow * (kLinks + 1));
    ASSERT_FLOAT_EQ(view_->maxScrollOffset(), maxScroll);
    struct Case {
        float start, dy, expected;
    } cases[] = {
        {0, -50, 0},           // down at the top: stays
        {0, 100, 100},         // up: follows the finger exactly
        {100, -30, 70},        // back a little
        {70, 5000, maxScroll}, // far past the end: stops at the last row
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

TEST_F(WebScrollTest, ATapAfterScrollingFollowsTheRowUnderTheFinger) {
    drag(100, 3 * kRow);
    ASSERT_FLOAT_EQ(view_->scrollOffset(), 3 * kRow);
    // The top row on screen is now link 2 (row 3: title, App 0, App 1 went up).
    tap({100, rowCentre(0, 0)});
    EXPECT_EQ(asked_, std::vector<std::string>{server_.url("/app2")});
}

TEST_F(WebScrollTest, AMoveWithinTheSlopIsStillATap) {
    Vec2 p{100, rowCentre(1, 0)};
    down(p);
    move({p.x, p.y + WebView::kDragSlop / 2});
    up({p.x, p.y + WebView::kDragSlop / 2});
    EXPECT_FLOAT_EQ(view_->scrollOffset(), 0);
    EXPECT_EQ(asked_, std::vector<std::string>{server_.url("/app0")});
}

TEST_F(WebScrollTest, NothingIsDrawnOutsideTheView) {
    Boxes boxes;
    // A view smaller than the screen, scrolled to a row boundary that cuts rows.
    view_->setContentSize({200, 150});
    view_->setPosition(40, 100);
    view_->setScrollOffset(kRow * 5 + 10);
    frames(1);
    const auto& quads = Director::instance().drawList().quads();
    ASSERT_FALSE(quads.empty());
    std::vector<const DrawQuad*> rows;
    for (const DrawQuad& q : quads) {
        for (const Vec2& c : q.corners) {
            EXPECT_GE(c.x, 40 - 1e-3f);
            EXPECT_LE(c.x, 240 + 1e-3f);
            EXPECT_GE(c.y, 100 - 1e-3f);
            EXPECT_LE(c.y, 250 + 1e-3f);
        }
        if (q.texture) rows.push_back(&q);
    }
    // The view shows from 150 units below the top of the page. Row i's text
    // is 20 units centred in it (28 i + 4 to 28 i + 24 from the top): 14
    // units of row 5's, rows 6 to 9, 16 units of row 10's. Rows partly
    // inside are cut (their pictures with them), not left out.
    ASSERT_EQ(rows.size(), 6u);
    const DrawQuad& top = *rows.front();
    const DrawQuad& bottom = *rows.back();
    EXPECT_NEAR(top.corners[3].y - top.corners[0].y, 14, 1e-3);
    EXPECT_NEAR(top.v0, 6 / kLine, 1e-4);
    EXPECT_NEAR(top.v1, 1, 1e-4);
    EXPECT_NEAR(bottom.corners[3].y - bottom.corners[0].y, 16, 1e-3);
    EXPECT_NEAR(bottom.v0, 0, 1e-4);
    EXPECT_NEAR(bottom.v1, 16 / kLine, 1e-4);
}

TEST_F(WebScrollTest, TextThatWrapsMakesItsRowTaller) {
    Boxes boxes;
    load(server_.url("/wrap"));
    // Title 28, the long link two lines (40) and a margin, then the short one.
    EXPECT_FLOAT_EQ(view_->contentHeight(), kRow + (2 * kLine + 8) + kRow);
    asked_.clear();
    tap({100, 480 - kRow - (2 * kLine + 8) - 2});
    EXPECT_EQ(asked_, std::vector<std::string>{server_.url("/short")});
}
