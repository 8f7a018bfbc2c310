// Pictures loaded in the background by the texture cache: the texture is
// there at once at the picture's size, the loader thread decodes the pixels,
// and they reach that same texture on the frame after the request once the
// driver has waited for pending work, as the simulator does.

#include "../files/LogCapture.h"
#include "EngineFixture.h"
#include "PictureFiles.h"
#include "engine/node/Sprite.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/ImageSize.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

class TextureCacheLoad : public EngineFixture {
protected:
    void TearDown() override {
        arrive();
        cache().removeAllTextures();
        EngineFixture::TearDown();
    }

    static TextureCache& cache() { return TextureCache::instance(); }

    /// What the simulator does between two frames: waits for the loader's
    /// answers, then runs the frame that takes them.
    void arrive() {
        ASSERT_TRUE(MainThreadQueue::instance().waitUntilIdle(std::chrono::seconds(10)));
        frames(1);
    }

    /// The pixels the decoder makes of `path`.
    static std::vector<uint8_t> decoded(const std::string& path) {
        DecodedImage image;
        std::string error;
        EXPECT_TRUE(decodeImageFile(path, image, error)) << error;
        return image.rgba;
    }

    static bool transparent(const Texture& t) {
        return std::all_of(t.pixels().begin(), t.pixels().end(), [](uint8_t b) { return b == 0; });
    }

    PictureFiles files;
};

TEST_F(TextureCacheLoad, APrefetchedPictureIsTheOneLaterLoaded) {
    for (const char* name : {"wide.png", "wide.jpg"}) {
        SCOPED_TRACE(name);
        std::string path = files.picture(name, 13, 7);
        ASSERT_FALSE(path.empty()) << IMG_GetError();

        // Twice in one call, once more later: one load.
        cache().prefetch({path, path});
        cache().prefetch({path});
        EXPECT_EQ(cache().loading(), 1u);
        Texture* texture = cache().textureForKey(path);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->pixelWidth(), 13);
        EXPECT_EQ(texture->pixelHeight(), 7);
        EXPECT_EQ(texture->path(), path);
        EXPECT_TRUE(transparent(*texture));
        EXPECT_GT(MainThreadQueue::instance().pending(), 0);
        uint32_t version = texture->version();

        arrive();
        EXPECT_EQ(cache().loading(), 0u);
        EXPECT_EQ(MainThreadQueue::instance().pending(), 0);
        EXPECT_EQ(cache().addImage(path), texture);
        EXPECT_GT(texture->version(), version);
        EXPECT_EQ(texture->pixels(), decoded(path));
        cache().prefetch({path});
        EXPECT_EQ(cache().loading(), 0u);
    }
}

TEST_F(TextureCacheLoad, APrefetchThatCannotSucceedFailsOnceQuietly) {
    std::string whole = files.picture("whole.png", 40, 30);
    ASSERT_FALSE(whole.empty()) << IMG_GetError();
    struct Case {
        const char* what;
        std::string path;
        bool answeredLater; // its header told a size: the decoder says no later
    } cases[] = {
        {"missing", files.path("missing.png"), false},
        {"not a picture", files.file("words.png", "only words in here"), false},
        {"cut after its header", files.truncated("cut.png", whole, 60), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log("texture");
        cache().prefetch({c.path});
        EXPECT_EQ(log.lines().size(), c.answeredLater ? 0u : 1u);
        EXPECT_EQ(cache().textureForKey(c.path) != nullptr, c.answeredLater);
        arrive();
        frames(3);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.path), std::string::npos) << log.lines()[0];
        EXPECT_EQ(cache().textureForKey(c.path), nullptr);
        EXPECT_EQ(cache().loading(), 0u);
        EXPECT_EQ(MainThreadQueue::instance().pending(), 0);
    }
}

TEST_F(TextureCacheLoad, NeverFreesATextureASpriteHoldsWhileItLoads) {
    std::string held = files.picture("held.png", 6, 9);
    std::string dropped = files.picture("dropped.jpg", 6, 9);
    ASSERT_FALSE(held.empty() || dropped.empty()) << IMG_GetError();
    const int64_t base = Texture::liveTextures();

    RefPtr<Sprite> sprite;
    {
        TextureCache::BackgroundLoads later;
        sprite = Sprite::create(held);
    }
    Texture* texture = sprite->texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(sprite->contentSize().width, 3); // 6 pixels at two pixels a unit
    cache().prefetch({dropped});
    EXPECT_EQ(cache().loading(), 2u);
    EXPECT_EQ(Texture::liveTextures(), base + 2);

    // Both entries go before the pixels arrive: the sprite's texture stays,
    // the other one is freed and its answer dropped.
    cache().removeAllTextures();
    EXPECT_EQ(Texture::liveTextures(), base + 1);
    scene_->addChild(sprite);
    arrive();
    EXPECT_EQ(cache().loading(), 0u);
    EXPECT_EQ(Texture::liveTextures(), base + 1);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(texture->pixels(), decoded(held));
    ASSERT_EQ(Director::instance().drawList().size(), 1u);
    EXPECT_EQ(Director::instance().drawList().quads()[0].texture, texture);

    sprite->removeFromParent();
    sprite.reset();
    EXPECT_EQ(Texture::liveTextures(), base);
}

// What a run left loading does not arrive in the next one: a reset of the
// frame loop takes every answer in at once, and the queue holds nothing of it.
TEST_F(TextureCacheLoad, AResetOfTheFrameLoopTakesInWhatIsStillLoading) {
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
        // Appended, not concatenated: GCC 12 at -O3 warns falsely on "p" + string.
        std::string name = std::to_string(i);
        name.insert(name.begin(), 'p');
        name += i % 2 ? ".jpg" : ".png";
        paths.push_back(files.picture(name, 200 + i, 100));
    }
    ASSERT_EQ(std::count(paths.begin(), paths.end(), ""), 0) << IMG_GetError();
    cache().prefetch(paths);
    ASSERT_EQ(cache().loading(), paths.size());
    Director::instance().reset();
    EXPECT_EQ(cache().loading(), 0u);
    MainThreadQueue::instance().reset();
    for (const std::string& path : paths) {
        Texture* texture = cache().textureForKey(path);
        ASSERT_NE(texture, nullptr) << path;
        EXPECT_EQ(texture->pixels(), decoded(path)) << path;
    }
    // Nothing of the old run comes later into the new queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(MainThreadQueue::instance().pending(), 0);
}

/// Loads a picture when it enters the stage, as the screens do.
class PictureOnEnter : public Node {
public:
    explicit PictureOnEnter(std::string path) : path_(std::move(path)) {}
    void onEnter() override {
        Node::onEnter();
        if (sprite) return;
        auto created = Sprite::create(path_);
        sprite = created.get();
        addChild(created);
    }
    Sprite* sprite = nullptr;

private:
    std::string path_;
};

TEST_F(TextureCacheLoad, AScreenEnteringBehindATransitionLoadsItsPicturesInTheBackground) {
    struct Case {
        const char* what;
        TransitionKind via;
        bool background;
    } cases[] = {{"cut", TransitionKind::None, false},
                 {"flip", TransitionKind::Flip, true},
                 {"fade", TransitionKind::Fade, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = files.picture(std::string(c.what) + ".png", 8, 4);
        ASSERT_FALSE(path.empty()) << IMG_GetError();
        auto scene = Scene::create();
        auto screen = makeRef<PictureOnEnter>(path);
        scene->addChild(screen);
        Director::instance().replaceScene(scene, c.via);
        frames(1);
        ASSERT_NE(screen->sprite, nullptr);
        Texture* texture = screen->sprite->texture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->pixelWidth(), 8);
        EXPECT_EQ(cache().loading(), c.background ? 1u : 0u);
        EXPECT_EQ(transparent(*texture), c.background);
        arrive();
        EXPECT_EQ(texture->pixels(), decoded(path));
        frames(40); // the transition ends
    }
}

} // namespace

// Decoded on first use (the simulator): a picture is cached at its header's
// size with no pixels in memory, and the first read of its pixels gives what
// the decoder makes of the file; one that then fails stays transparent at
// that size, with one log line. Without a size in the header it decodes at
// once, as ever.
TEST_F(TextureCacheLoad, DecodedOnUseThePixelsComeWithTheirFirstRead) {
    std::string whole = files.picture("whole.png", 40, 30);
    ASSERT_FALSE(whole.empty()) << IMG_GetError();
    struct Case {
        const char* what;
        std::string path;
        bool decodes;
    } cases[] = {
        {"png", whole, true},
        {"jpeg", files.picture("whole.jpg", 12, 5), true},
        {"cut after its header", files.truncated("cut.png", whole, 60), false},
    };
    TextureCache& cache = this->cache();
    cache.setDecodeOnUse(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log("texture");
        Texture* texture = cache.addImage(c.path);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->pixelsPending());
        EXPECT_EQ(cache.loading(), 0u);
        int width = 0, height = 0;
        ASSERT_TRUE(readImageSize(c.path, width, height));
        EXPECT_EQ(texture->pixelWidth(), width);
        EXPECT_EQ(texture->pixelHeight(), height);
        EXPECT_TRUE(log.lines().empty());

        DecodedImage image;
        std::string error;
        const bool ok = decodeImageFile(c.path, image, error);
        EXPECT_EQ(ok, c.decodes);
        const std::vector<uint8_t> expected =
            ok ? image.rgba : std::vector<uint8_t>(static_cast<size_t>(width) * height * 4);
        EXPECT_EQ(texture->pixels(), expected);
        EXPECT_FALSE(texture->pixelsPending());
        EXPECT_EQ(log.lines().size(), c.decodes ? 0u : 1u);
        EXPECT_EQ(cache.addImage(c.path), texture);
    }
    // Not a picture: no size to go by, so it is decoded (and fails) at once.
    LogCapture log("texture");
    EXPECT_EQ(cache.addImage(files.file("words.png", "only words in here")), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    cache.setDecodeOnUse(false);
}
