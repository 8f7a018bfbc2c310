/*
 * Renders a fixed scene off screen and probes single pixels, to prove that the draw list comes out
 * with the right place, turn, colour and bars. SetUp builds the scene and runs a frame; each test
 * then draws the Director's list into a target of its own size, or writes it to a PNG. Design
 * units have y pointing up and span 320 x 480, while pictures have y pointing down; at converts
 * between them at scale 2. A change to the scene shows only after another frame, since rendering
 * reads the list and not the nodes.
 */
#include "engine/backends/sdl/Screenshot.h"

#include "EngineFixture.h"
#include "engine/backends/sdl/OffscreenRenderer.h"
#include "engine/backends/sdl/TtfRasterizer.h"
#include "engine/node/Label.h"
#include "engine/node/Layer.h"
#include "engine/node/Sprite.h"
#include "engine/render/TextureCache.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

// Every channel may be off by this much: blending and filtering round.
constexpr int kTolerance = 3;

constexpr Color4B kBackground{20, 40, 60, 255};

::testing::AssertionResult near(Color4B got, Color4B want) {
    // A difference of exactly 3 still passes. Alpha is left out of the comparison, here and in the
    // message.
    auto off = [](int a, int b) { return std::abs(a - b) > kTolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
        return ::testing::AssertionFailure()
               << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
               << int(want.r) << "," << int(want.g) << "," << int(want.b) << ") +-" << kTolerance;
    return ::testing::AssertionSuccess();
}

/// A 40 x 40 pixel PNG (20 x 20 design units): top half red, bottom half blue.
std::string writeTwoTonePng(const TempDir& dir) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect top{0, 0, 40, 20}, bottom{0, 20, 40, 20};
    SDL_FillRect(s, &top, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &bottom, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    std::string path = dir.file("two-tone.png");
    // Not an ASSERT, because those need a function that returns void.
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    return path;
}

class ScreenshotTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(sdl::TtfRasterizer::install());
        // 40 pixels make 20 design units. Four sprites share this texture with different tint,
        // opacity and scale, so those must come from the node, not the pixels.
        white_ = Texture::createSolid(40, 40, {255, 255, 255, 255});
        twoTone_ = writeTwoTonePng(dir_);

        // Added first, so it lies beneath everything else.
        scene_->addChild(LayerColor::create(kBackground));
        add(Sprite::create(twoTone_), {60, 400});
        add(Sprite::create(twoTone_), {140, 400})->setRotation(90);
        add(Sprite::createWithTexture(white_), {220, 400})->setColor({0, 200, 0});
        add(Sprite::createWithTexture(white_), {60, 300})->setOpacity(128);
        // Twice 20 units is a 40 unit square around (260, 300), reaching from x 240 to 280; the
        // probes at 277 and 284 lie on either side of its edge.
        add(Sprite::createWithTexture(white_), {260, 300})->setScale(2);
        // A row of the picture turned and mirrored, and a region of it.
        add(Sprite::create(twoTone_), {40, 220})->setScaleY(-1);
        add(Sprite::create(twoTone_), {100, 220})->setRotation(180);
        add(Sprite::create(twoTone_), {160, 220})->setRotation(270);
        add(Sprite::create(twoTone_), {220, 220})->setRotation(30);
        // The region is in design units from the picture's top left: 20 x 10 of the 20 x 20, the
        // red half. Centred on y 220 it covers 215 to 225, so 227 shows background.
        Texture* picture = TextureCache::instance().addImage(twoTone_);
        add(Sprite::createWithTexture(picture, {0, 0, 20, 10}), {280, 220});
        auto solid = LayerColor::create({200, 100, 0, 255}, {40, 40});
        solid->setPosition(120, 280);
        scene_->addChild(solid);
        auto label = Label::createWithSystemFont("MW", "Arial", 40);
        label->setColor({255, 255, 0});
        label_ = add(label, {160, 150});
        // Fills the draw list; without a frame the tests would have nothing to render.
        frames(1);
    }
    void TearDown() override {
        sdl::TtfRasterizer::uninstall();
        // The cache outlives the test and would otherwise keep a picture whose file goes away with
        // the temporary directory.
        TextureCache::instance().removeAllTextures();
        EngineFixture::TearDown();
    }

    // Returns a plain Node so that a setter can be chained; the scene keeps the node alive.
    Node* add(RefPtr<Node> node, Vec2 at) {
        node->setPosition(at);
        scene_->addChild(node);
        return node.get();
    }

    /// The pixel of a 640 x 960 picture under design point (x, y), `top`
    /// pixels below the picture's top edge.
    static Color4B at(const sdl::OffscreenRenderer& r, float x, float y, int top = 0) {
        // Design (60, 405) becomes column 120 and row (480 - 405) x 2 = 150. With an 88 pixel bar
        // above, `top` moves it to row 238.
        return r.pixel(static_cast<int>(x * 2), top + static_cast<int>((480 - y) * 2));
    }

    TempDir dir_;
    RefPtr<Texture> white_;
    std::string twoTone_;
    Node* label_ = nullptr;
};

TEST_F(ScreenshotTest, TestSceneShowsWhatTheNodesSay) {
    // Exactly twice the design size, so there are no bars and `top` can stay 0.
    auto r = sdl::OffscreenRenderer::create(640, 960);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->render(Director::instance().drawList()));

    struct Probe {
        const char* what;
        Vec2 design;
        Color4B want;
    };
    // The two-tone picture reaches 10 units either way from its centre, so a probe 5 units off
    // falls in the middle of one half. Half opaque white gives 128 + 20 x 127/255 = 138 for red,
    // and likewise 148 and 158.
    const Probe probes[] = {
        {"background", {10, 10}, kBackground},
        {"picture top stays up", {60, 405}, {255, 0, 0, 255}},
        {"picture bottom stays down", {60, 395}, {0, 0, 255, 255}},
        {"rotated clockwise: top to the right", {145, 400}, {255, 0, 0, 255}},
        {"rotated clockwise: bottom to the left", {135, 400}, {0, 0, 255, 255}},
        {"tint", {220, 400}, {0, 200, 0, 255}},
        // 128/255 of white over the background, straight alpha.
        {"half opaque", {60, 300}, {138, 148, 158, 255}},
        {"solid quad", {140, 300}, {200, 100, 0, 255}},
        {"scaled twice: inside the 40 unit square", {277, 300}, {255, 255, 255, 255}},
        {"scaled twice: outside it", {284, 300}, kBackground},
        {"mirrored upside down: top at the bottom", {40, 215}, {255, 0, 0, 255}},
        {"mirrored upside down: bottom at the top", {40, 225}, {0, 0, 255, 255}},
        {"half turn: top at the bottom", {100, 215}, {255, 0, 0, 255}},
        {"half turn: bottom at the top", {100, 225}, {0, 0, 255, 255}},
        {"quarter turn back: top to the left", {155, 220}, {255, 0, 0, 255}},
        {"quarter turn back: bottom to the right", {165, 220}, {0, 0, 255, 255}},
        // 30 degrees clockwise: the top half leans right.
        {"slight turn: top", {222, 225}, {255, 0, 0, 255}},
        {"slight turn: bottom", {218, 215}, {0, 0, 255, 255}},
        {"region: the top half only", {280, 220}, {255, 0, 0, 255}},
        {"region: ten units high", {280, 227}, kBackground},
    };
    // KURI_RENDER_DUMP=FILE keeps the picture for a look when a probe fails.
    if (const char* dump = std::getenv("KURI_RENDER_DUMP")) r->savePng(dump);
    for (const Probe& p : probes)
        EXPECT_TRUE(near(at(*r, p.design.x, p.design.y), p.want)) << p.what;

    // The label's ink is its tint; some of it lies inside its box.
    Rect box = label_->boundingBox();
    // An empty box would make the loops below count nothing; this says so more clearly.
    ASSERT_GT(box.size.width, 20);
    int ink = 0;
    // Half a unit is one pixel at scale 2, so each pixel in the box is looked at about once.
    // Softened edges mix with the background and are not counted.
    for (float y = box.minY(); y < box.maxY(); y += 0.5f)
        for (float x = box.minX(); x < box.maxX(); x += 0.5f)
            if (near(at(*r, x, y), {255, 255, 0, 255})) ++ink;
    EXPECT_GT(ink, 50);
}

TEST_F(ScreenshotTest, TallerTargetGetsBarsTopAndBottom) {
    // The width sets the scale: 640 / 320 is 2, while the height alone would allow about 2.37.
    // That leaves 1136 - 960 = 176 rows for the bars.
    auto r = sdl::OffscreenRenderer::create(640, 1136);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->render(Director::instance().drawList()));
    // 640 x 960 of picture, 88 rows of black above and below.
    for (int y : {0, 87, 1136 - 88, 1135})
        for (int x : {0, 320, 639})
            EXPECT_TRUE(near(r->pixel(x, y), {0, 0, 0, 255})) << x << "," << y;
    // The first and the last row of the picture, right next to the bars, so a shift by one row
    // fails.
    EXPECT_TRUE(near(r->pixel(0, 88), kBackground));
    EXPECT_TRUE(near(r->pixel(639, 1136 - 89), kBackground));
    EXPECT_TRUE(near(at(*r, 60, 405, 88), {255, 0, 0, 255}));
}

TEST_F(ScreenshotTest, WiderTargetGetsBarsLeftAndRight) {
    // 1280 x 960: scale 2, 320 columns of black either side.
    auto r = sdl::OffscreenRenderer::create(1280, 960);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->render(Director::instance().drawList()));
    EXPECT_TRUE(near(r->pixel(319, 480), {0, 0, 0, 255}));
    // The picture fills columns 320 to 959, and these two are its outermost.
    EXPECT_TRUE(near(r->pixel(320, 480), kBackground));
    EXPECT_TRUE(near(r->pixel(959, 480), kBackground));
    EXPECT_TRUE(near(r->pixel(960, 480), {0, 0, 0, 255}));
}

TEST_F(ScreenshotTest, ContentOutsideTheDesignAreaStaysBehindTheBars) {
    add(Sprite::createWithTexture(white_), {160, 480}); // half above the top edge
    // The draw list is rebuilt by a frame; the new sprite is not in it before.
    frames(1);
    auto r = sdl::OffscreenRenderer::create(640, 1136);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->render(Director::instance().drawList()));
    // The sprite spans 470 to 490 in design units, rows 68 to 108 here. Row 80 lies on it but also
    // in the bar, which must win; row 92 is inside the picture and shows white.
    EXPECT_TRUE(near(r->pixel(320, 80), {0, 0, 0, 255}));
    EXPECT_TRUE(near(r->pixel(320, 92), {255, 255, 255, 255}));
}

TEST_F(ScreenshotTest, WritesAPngOfTheFrame) {
    std::string path = dir_.file("shot.png");
    ASSERT_TRUE(sdl::writeScreenshot(Director::instance().drawList(),
                                     Director::instance().designSize(), path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader picks the format that suits the file, so the pixels are brought to four bytes in
    // a known order before they are indexed.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 640);
    EXPECT_EQ(rgba->h, 960);
    // Design (60, 405): the red top of the picture.
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + 150 * rgba->pitch + 120 * 4;
    EXPECT_TRUE(near({p[0], p[1], p[2], p[3]}, {255, 0, 0, 255}));
    SDL_FreeSurface(rgba);
}

TEST_F(ScreenshotTest, UnwritablePathFailsWithoutCrashing) {
    // The directory in the path does not exist, so the file cannot be opened for writing.
    EXPECT_FALSE(sdl::writeScreenshot(Director::instance().drawList(),
                                      Director::instance().designSize(),
                                      dir_.file("no/such/dir.png")));
    EXPECT_FALSE(sdl::OffscreenRenderer::create(0, 960));
}

TEST_F(ScreenshotTest, UploadsFollowTheirTextures) {
    auto r = sdl::OffscreenRenderer::create(640, 960);
    ASSERT_TRUE(r);
    const DrawList& list = Director::instance().drawList();
    ASSERT_TRUE(r->render(list));
    // This number counts uploads ever made, the next one those held at the moment; the test needs
    // both to tell a repeated upload from a leaked one.
    int64_t first = r->drawer().uploadCount();
    size_t held = r->drawer().uploadedCount();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(r->render(list));
    EXPECT_EQ(r->drawer().uploadCount(), first) << "unchanged textures are not uploaded again";

    // New pixels in the same texture: one upload, drawn with the new colour.
    white_->replacePixels(40, 40, std::vector<uint8_t>(40 * 40 * 4, 255));
    std::vector<uint8_t> grey(40 * 40 * 4, 90);
    // Every fourth byte is alpha. Left at 90 it would let the background through and spoil the
    // exact grey.
    for (size_t i = 3; i < grey.size(); i += 4)
        grey[i] = 255;
    white_->replacePixels(40, 40, grey);
    // No frame has run since the change, so the same list is drawn again and the new pixels must
    // be noticed from the texture itself.
    ASSERT_TRUE(r->render(list));
    // The pixels were replaced twice, but only what is there at the next render is uploaded.
    EXPECT_EQ(r->drawer().uploadCount(), first + 1);
    EXPECT_TRUE(near(at(*r, 260, 300), {90, 90, 90, 255}));

    // A texture that dies loses its upload within a few seconds of frames.
    auto extra = Sprite::createWithTexture(Texture::createSolid(8, 8, {1, 2, 3, 255}).get());
    // The texture's own RefPtr was a temporary that ended with the line above, so the sprite is
    // left holding it.
    scene_->addChild(extra);
    frames(1);
    ASSERT_TRUE(r->render(Director::instance().drawList()));
    EXPECT_EQ(r->drawer().uploadedCount(), held + 1);
    extra->removeFromParent();
    // The scene's hold and this one must both go before the sprite, and the texture with it, can
    // be destroyed.
    extra.reset();
    frames(1);
    // Dead textures are not dropped at once, so the test draws many frames before it expects the
    // earlier number of uploads.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(r->render(Director::instance().drawList()));
    EXPECT_EQ(r->drawer().uploadedCount(), held);
}

} // namespace
