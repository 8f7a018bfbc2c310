#include "LoopbackServer.h"
#include "PictureBytes.h"
#include "WebViewFixture.h"
#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// A PNG header that claims 100000 x 100000 pixels and has nothing behind it.
std::string hugePngHeader() {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    const unsigned char size[8] = {0, 1, 0x86, 0xa0, 0, 1, 0x86, 0xa0};
    png.append(reinterpret_cast<const char*>(size), 8);
    return png + std::string(20, '\0');
}

class WebPictureTest : public WebViewFixture {
protected:
    /// The textured quads drawn with a picture of the page (not text), in
    /// reading order.
    std::vector<DrawQuad> pictureQuads() {
        frames(1);
        std::vector<DrawQuad> out;
        for (const DrawQuad& q : Director::instance().drawList().quads())
            if (q.texture && q.texture->path().find("/pics/") != std::string::npos)
                out.push_back(q);
        // Top down, then left to right: pictures may stand side by side.
        std::sort(out.begin(), out.end(), [](const DrawQuad& a, const DrawQuad& b) {
            if (a.corners[3].y != b.corners[3].y) return a.corners[3].y > b.corners[3].y;
            return a.corners[0].x < b.corners[0].x;
        });
        return out;
    }

    // As large as a picture may be.
    static const std::string& largest() {
        static const std::string bytes = encodedPicture(2048, 2048);
        return bytes;
    }

    LoopbackServer server_{{
        {"/a/page",
         {200,
          R"(<title>T</title><img src="../pics/wide.png"><a href="/b">B</a>
                        <a href="/linked"><img src="/pics/small.jpg" alt="Small one"></a>)",
          "", false}},
        {"/pics/wide.png", {200, encodedPicture(800, 100), "", false}},
        {"/pics/small.jpg", {200, encodedPicture(40, 20, true), "", false}},
        {"/pics/again.png", {200, encodedPicture(10, 10), "", false}},
        {"/pics/huge.png", {200, hugePngHeader(), "", false}},
        {"/pics/junk.png", {200, "not a picture", "", false}},
        {"/linked", {200, "<title>Linked</title>", "", false}},
        {"/broken",
         {200,
          R"(<a href="/linked"><img src="/pics/junk.png" alt="Junk"></a>
                        <img src="/pics/huge.png"><img src="/pics/none.png">
                        <a href="/linked"><img src="/pics/huge.png"></a>)",
          "", false}},
        {"/pics/largest.png", {200, largest(), "", false}},
        {"/pics/largest2.png", {200, largest(), "", false}},
        {"/pics/largest3.png", {200, largest(), "", false}},
        {"/largest",
         {200,
          R"(<img src="/pics/largest.png" width=100 height=100>
             <img src="/pics/largest2.png" width=100 height=100>
             <img src="/pics/largest3.png" width=100 height=100>)",
          "", false}},
        {"/twice", {200, R"(<img src="/pics/again.png"><img src="/pics/again.png">)", "", false}},
        {"/sized",
         {200, R"(<img src="/pics/wide.png" width="100" height="30">
                            <img src="/pics/small.jpg" width="60">)",
          "", false}},
    }};
};

} // namespace

TEST_F(WebPictureTest, PicturesShowInPageOrderAtTheirSize) {
    load(server_.url("/a/page"));
    ASSERT_EQ(finished_, std::vector<std::string>{server_.url("/a/page")});
    ASSERT_EQ(view_->page().pictures.size(), 2u);
    EXPECT_EQ(view_->page().pictures[0].url, server_.url("/pics/wide.png"));
    std::vector<DrawQuad> quads = pictureQuads();
    ASSERT_EQ(quads.size(), 2u);
    // Pixels are twice the design units. The wide one (400 units, from the
    // body's 8-unit margin) is cut at the view's right edge; its texture is
    // cut with it.
    const DrawQuad& wide = quads[0];
    EXPECT_EQ(wide.texture->pixelWidth(), 800);
    EXPECT_NEAR(wide.corners[0].x, 8, 1e-3);
    EXPECT_NEAR(wide.corners[1].x, 320, 1e-3);
    EXPECT_NEAR(wide.u1, 312.0f / 400, 1e-4);
    EXPECT_NEAR(wide.corners[3].y - wide.corners[0].y, 50, 1e-3); // 100 pixels high
    EXPECT_LT(wide.corners[3].y, 480 - 8) << "below the title";
    const DrawQuad& small = quads[1];
    EXPECT_EQ(small.texture->pixelWidth(), 40);
    EXPECT_NEAR(small.corners[1].x - small.corners[0].x, 20, 1e-3);
    EXPECT_NEAR(small.corners[3].y - small.corners[0].y, 10, 1e-3);
    EXPECT_LE(small.corners[3].y, wide.corners[0].y) << "after the wide one";
}

TEST_F(WebPictureTest, ScaledToFitAPictureTakesTheWidthItHas) {
    view_->setScalesPageToFit(true);
    load(server_.url("/a/page"));
    std::vector<DrawQuad> quads = pictureQuads();
    ASSERT_EQ(quads.size(), 2u);
    const DrawQuad& wide = quads[0];
    // 400 x 50 into the 304 units between the body's margins.
    EXPECT_NEAR(wide.corners[0].x, 8, 1e-3);
    EXPECT_NEAR(wide.corners[1].x - wide.corners[0].x, 304, 1e-3);
    EXPECT_NEAR(wide.corners[3].y - wide.corners[0].y, 38, 1);
    EXPECT_NEAR(wide.u1, 1, 1e-4);
    // Pictures narrower keep their size.
    EXPECT_NEAR(quads[1].corners[1].x - quads[1].corners[0].x, 20, 1e-3);
}

TEST_F(WebPictureTest, APageMayGiveAPicturesSize) {
    load(server_.url("/sized"));
    std::vector<DrawQuad> quads = pictureQuads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[0].corners[1].x - quads[0].corners[0].x, 100, 1e-3);
    EXPECT_NEAR(quads[0].corners[3].y - quads[0].corners[0].y, 30, 1e-3);
    // Only a width: the height keeps the proportions (40 x 20 pixels).
    EXPECT_NEAR(quads[1].corners[1].x - quads[1].corners[0].x, 60, 1e-3);
    EXPECT_NEAR(quads[1].corners[3].y - quads[1].corners[0].y, 30, 1e-3);
}

TEST_F(WebPictureTest, APictureInsideALinkFollowsIt) {
    load(server_.url("/a/page"));
    std::vector<DrawQuad> quads = pictureQuads();
    ASSERT_EQ(quads.size(), 2u);
    asked_.clear();
    // A tap on the picture that is not a link does nothing.
    tap({100, (quads[0].corners[0].y + quads[0].corners[3].y) / 2});
    EXPECT_TRUE(asked_.empty());
    refuse_ = "/linked";
    Vec2 centre{(quads[1].corners[0].x + quads[1].corners[1].x) / 2,
                (quads[1].corners[0].y + quads[1].corners[3].y) / 2};
    tap(centre);
    settle();
    EXPECT_EQ(asked_, std::vector<std::string>{server_.url("/linked")}) << "asked first";
    EXPECT_EQ(view_->page().title, "T") << "refused: nothing loaded";
    refuse_.clear();
    tap(centre);
    settle();
    EXPECT_EQ(view_->page().title, "Linked");
}

TEST_F(WebPictureTest, PicturesThatCannotBeShownLeaveTheirLinksUsable) {
    load(server_.url("/broken"));
    // The page finishes; no picture is drawn (junk, too large, missing).
    ASSERT_EQ(finished_, std::vector<std::string>{server_.url("/broken")});
    EXPECT_TRUE(pictureQuads().empty());
    EXPECT_TRUE(pictureSprites().empty());
    // The linked ones keep their links, which a script finds by their words.
    ASSERT_NE(view_->layout(), nullptr);
    ASSERT_EQ(view_->layout()->links.size(), 2u);
    EXPECT_EQ(view_->layout()->links[0].url, server_.url("/linked"));
}

TEST_F(WebPictureTest, APictureShownTwiceIsFetchedOnce) {
    load(server_.url("/twice"));
    EXPECT_EQ(pictureQuads().size(), 2u);
    std::vector<std::string> requests = server_.requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/pics/again.png"), 1);
}

TEST_F(WebPictureTest, FinishedWaitsForThePictures) {
    view_->loadURL(server_.url("/a/page"));
    // The page arrives first and asks for its pictures, which come a frame later.
    ASSERT_TRUE(MainThreadQueue::instance().waitUntilIdle(std::chrono::seconds(10)));
    frames(1);
    EXPECT_EQ(view_->page().pictures.size(), 2u);
    EXPECT_TRUE(finished_.empty());
    EXPECT_TRUE(view_->isLoading());
    settle();
    EXPECT_EQ(finished_.size(), 1u);
    EXPECT_EQ(pictureQuads().size(), 2u);
    EXPECT_FALSE(view_->isLoading());
}

// Pictures that arrive together are made into textures a frame's share at a
// time (here one largest picture a frame); the load finishes with the last.
// The page gives their sizes, so each shows as soon as it is made.
TEST_F(WebPictureTest, LargePicturesThatArriveTogetherShowOverFrames) {
    auto& queue = MainThreadQueue::instance();
    view_->loadURL(server_.url("/largest"));
    ASSERT_TRUE(queue.waitUntilIdle(std::chrono::seconds(10)));
    frames(1); // the page: its pictures and its layout are asked for
    ASSERT_TRUE(queue.waitUntilIdle(std::chrono::seconds(20)));
    std::vector<size_t> shown;
    for (int i = 0; i < 10 && finished_.empty(); ++i) {
        frames(1);
        ASSERT_TRUE(queue.waitUntilIdle(std::chrono::seconds(20)));
        shown.push_back(pictureSprites().size());
    }
    ASSERT_EQ(finished_, std::vector<std::string>{server_.url("/largest")});
    // From the first frame that shows one (they may take a frame to arrive).
    shown.erase(shown.begin(),
                std::find_if(shown.begin(), shown.end(), [](size_t n) { return n > 0; }));
    EXPECT_EQ(shown, (std::vector<size_t>{1, 2, 3})) << "one a frame, finished with the last";
}
