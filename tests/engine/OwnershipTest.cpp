/*
 * Checks that nodes, actions, timers and textures go away when their last holder lets go, and not
 * before. The tests load nodes with callbacks, remove them in different ways, and then read the
 * live counts of Ref and Texture and the sizes of the Director's action manager and scheduler.
 * Running more frames afterwards shows that no callback fires late. The last test takes textures
 * out of the shared cache while a sprite still holds them.
 */
#include "EngineFixture.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/node/Label.h"
#include "engine/node/Layer.h"
#include "engine/node/Node.h"
#include "engine/node/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

class Ownership : public EngineFixture {};

/// Gives `node` a chain with a call, a repeating swing, an interval timer, a
/// one-shot timer and a per-frame schedule; each callback bumps `calls`.
void keepBusy(Node* node, int& calls) {
    // Both chains and both timers need 0.1 seconds before their first call. Until then only the
    // per-frame schedule counts, so the tests can expect as many calls as frames run.
    node->runAction(Sequence::create(
        {DelayTime::create(0.1f), CallFuncN::create([&calls](Node*) { ++calls; })}));
    node->runAction(RepeatForever::create(
        Sequence::create({RotateTo::create(0.1f, 10), CallFunc::create([&calls] { ++calls; })})));
    node->schedule([&calls](float) { ++calls; }, "interval", 0.1f);
    node->scheduleOnce([&calls](float) { ++calls; }, "once", 0.1f);
    node->schedule([&calls](float) { ++calls; }, "frame");
}

TEST_F(Ownership, RemovedNodeStopsEverythingAndItsCallbacksNeverRun) {
    // Removed with cleanup while something else still holds it, and removed
    // with cleanup as the last holder lets go (released at once).
    for (bool held : {true, false}) {
        // The two runs differ only in whether keep holds a second reference to the node.
        SCOPED_TRACE(held ? "still held" : "released");
        auto node = Node::create();
        auto child = Node::create();
        node->addChild(child);
        scene_->addChild(node);
        int calls = 0, childCalls = 0;
        keepBusy(node, calls);
        keepBusy(child, childCalls);
        frames(3);
        EXPECT_EQ(calls, 3); // the per-frame schedule only, so far
        // A weak reference does not keep the node alive, so it can tell later whether the node was
        // freed.
        WeakRef<Node> watch(node.get());
        // Taken before the reset below, which leaves the scene as the node's only other owner.
        RefPtr<Node> keep = held ? node : nullptr;
        node.reset();
        child.reset();
        // The local reference is gone, so the node is reached through the weak one; the scene
        // still holds it at this point.
        watch.get()->removeFromParent(true);
        EXPECT_EQ(static_cast<bool>(watch), held);
        // The child was kept busy as well, so zero here means that the cleanup went down to it.
        EXPECT_EQ(Director::instance().actionManager().size(), 0u);
        EXPECT_EQ(Director::instance().scheduler().size(), 0u);
        frames(30);
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(childCalls, 3);
        if (held) {
            // Back on stage it stays quiet: cleanup was for good.
            scene_->addChild(keep);
            frames(30);
            EXPECT_EQ(calls, 3);
            keep->removeFromParent();
        }
    }
}

// Without cleanup, removal alone is not asked to stop anything; it is the release of the last
// reference that has to clear the actions and timers. The one frame before it accounts for the
// single call.
TEST_F(Ownership, NodeDroppedWithoutCleanupStopsItsCallbacksWhenReleased) {
    auto node = Node::create();
    scene_->addChild(node);
    int calls = 0;
    keepBusy(node, calls);
    frames(1);
    node->removeFromParent(false);
    node.reset(); // the last reference: the node goes now
    EXPECT_EQ(Director::instance().actionManager().size(), 0u);
    EXPECT_EQ(Director::instance().scheduler().size(), 0u);
    frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(Ownership, ReplacedSceneLeavesNothingBehind) {
    // Both counts are taken while the fixture's first scene is alive, so that scene is part of the
    // base.
    const int64_t baseRefs = Ref::liveCount();
    const int64_t baseTextures = Texture::liveTextures();
    int calls = 0;
    {
        // Everything local to this block is dropped at its end, so the test itself keeps no node
        // or texture of the busy scene alive.
        auto busy = Scene::create();
        auto texture = Texture::createSolid(8, 8, {255, 255, 0, 255});
        for (int i = 0; i < 20; ++i) {
            auto sprite = Sprite::createWithTexture(texture);
            sprite->setPosition(10.0f * i, 100);
            busy->addChild(sprite);
            keepBusy(sprite, calls);
        }
        auto layer = LayerColor::create({0, 0, 0, 128});
        auto label = Label::createWithSystemFont("1,000", "sans", 20);
        layer->addChild(label);
        busy->addChild(layer);
        keepBusy(label, calls);
        // Callbacks that capture their node or an ancestor, as screens do.
        Node* screen = layer.get();
        // The layer is captured as a plain pointer. A counted one would close a ring, with the
        // layer holding the label, the label its action and the action the layer.
        label->runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create([screen] {
                                               screen->setVisible(!screen->isVisible());
                                           })}));
        Director::instance().replaceScene(busy, TransitionKind::Fade);
    }
    // Lets the busy scene come on and its callbacks run before it is replaced in turn.
    frames(45);
    Director::instance().replaceScene(Scene::create(), TransitionKind::Flip);
    // The fixture's first scene went with the first change and an empty
    // scene took the busy one's place: the counts are as before.
    frames(31);
    // Shows that the callbacks did run; otherwise the empty manager and scheduler below would
    // prove little.
    EXPECT_GT(calls, 0);
    EXPECT_FALSE(Director::instance().isInTransition());
    EXPECT_EQ(Ref::liveCount(), baseRefs);
    EXPECT_EQ(Texture::liveTextures(), baseTextures);
    EXPECT_EQ(Director::instance().actionManager().size(), 0u);
    EXPECT_EQ(Director::instance().scheduler().size(), 0u);
}

// A picture file in a fresh temporary folder, written with SDL_image.
class PictureFile {
public:
    PictureFile() {
        // mkdtemp writes the folder's real name over the X's, so it needs a string it may change.
        // If it fails, ok_ stays false and dir_ stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "kuri-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        dir_ = pattern;
        path_ = (dir_ / "picture.png").string();
        // Four by six pixels of one colour with red 10; the cache test looks for that width and
        // that first byte. RGBA32 puts red first in memory on any byte order.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 6, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
        ok_ = IMG_SavePNG(s, path_.c_str()) == 0;
        SDL_FreeSurface(s);
    }
    ~PictureFile() {
        // An empty dir_ means no folder was made, so there is nothing to remove.
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }

private:
    std::filesystem::path dir_;
    std::string path_;
    bool ok_ = false;
};

// Each way of dropping an entry is tried on a texture that the cache and one sprite share. The
// entry must go at once, while the texture lives until the sprite does.
TEST_F(Ownership, DroppingCacheEntriesNeverFreesATextureASpriteHolds) {
    PictureFile file;
    ASSERT_TRUE(file.ok()) << IMG_GetError();
    auto& cache = TextureCache::instance();
    struct Case {
        const char* name;
        std::function<void(const std::string& key, Texture* t)> drop;
    } cases[] = {
        {"removeAllTextures", [&](const std::string&, Texture*) { cache.removeAllTextures(); }},
        {"removeTextureForKey",
         [&](const std::string& key, Texture*) { cache.removeTextureForKey(key); }},
        {"removeTexture", [&](const std::string&, Texture* t) { cache.removeTexture(t); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, before the file is loaded.
        const int64_t base = Texture::liveTextures();
        auto sprite = Sprite::create(file.path());
        // A plain pointer that adds no reference, so it does not itself keep the texture alive.
        Texture* texture = sprite->texture();
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(cache.textureForKey(file.path()), texture);
        // Only one more than before: the sprite and the cache share a single texture.
        EXPECT_EQ(Texture::liveTextures(), base + 1);

        c.drop(file.path(), texture);
        EXPECT_EQ(cache.textureForKey(file.path()), nullptr);
        // The key is gone from the cache but the count has not dropped, so the sprite's reference
        // alone holds the texture.
        EXPECT_EQ(Texture::liveTextures(), base + 1);
        // Still drawable: the sprite's texture is intact.
        scene_->addChild(sprite);
        frames(1);
        ASSERT_EQ(Director::instance().drawList().size(), 1u);
        EXPECT_EQ(Director::instance().drawList().quads()[0].texture, texture);
        EXPECT_EQ(texture->pixelWidth(), 4);
        EXPECT_EQ(texture->pixels()[0], 10);

        sprite->removeFromParent();
        // This was the last holder, so the count falls back to the base right away.
        sprite.reset();
        EXPECT_EQ(Texture::liveTextures(), base);
    }
}

} // namespace
