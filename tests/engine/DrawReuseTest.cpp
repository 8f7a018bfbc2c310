#include "BlockTextFixture.h"
#include "FollowingSprite.h"
#include "engine/node/Label.h"
#include "engine/node/Layer.h"
#include "engine/node/Node.h"
#include "engine/node/Sprite.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

// Drawing keeps what it can from one frame to the next: transforms of
// unchanged nodes, the batch a sprite belongs to, and the quads of subtrees
// where nothing changed. The oracle for every kept thing is a tree built
// afresh in its final state: a tree changed after it was drawn must draw
// exactly what the fresh one draws.

namespace {

/// The parts of a quad that decide what shows. The texture is held, so that
/// a label's picture can still be compared once its tree is gone.
struct Shown {
    RefPtr<Texture> texture;
    float corners[8];
    float uv[4];
    Color4B color;
};

std::vector<Shown> shownNow() {
    std::vector<Shown> out;
    for (const DrawQuad& q : Director::instance().drawList().quads()) {
        Shown s{RefPtr<Texture>(const_cast<Texture*>(q.texture)),
                {},
                {q.u0, q.v0, q.u1, q.v1},
                q.color};
        for (int i = 0; i < 4; ++i) {
            s.corners[2 * i] = q.corners[i].x;
            s.corners[2 * i + 1] = q.corners[i].y;
        }
        out.push_back(s);
    }
    return out;
}

// The same picture: the same texture, or (a label's, which every tree
// rasterises anew) one of the same size and pixels.
bool samePicture(const Texture* a, const Texture* b) {
    if (a == b) return true;
    return a && b && a->pixelWidth() == b->pixelWidth() && a->pixelHeight() == b->pixelHeight() &&
           a->pixels() == b->pixels();
}

void expectSame(const std::vector<Shown>& actual, const std::vector<Shown>& expected,
                const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_TRUE(samePicture(actual[i].texture.get(), expected[i].texture.get()))
            << what << ", quad " << i;
        for (int k = 0; k < 8; ++k)
            EXPECT_FLOAT_EQ(actual[i].corners[k], expected[i].corners[k])
                << what << ", quad " << i << ", corner value " << k;
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(actual[i].uv[k], expected[i].uv[k]) << what << ", quad " << i;
        EXPECT_EQ(actual[i].color, expected[i].color) << what << ", quad " << i;
    }
}

/// A small tree: a holder with a sprite, a batch of two sprites beside a
/// second batch, a label and a colour layer. Every node is named by its
/// field so that a change can reach it. The scene, the holder and the batch
/// also hold a sprite placed by an override, drawn afresh on every frame as
/// a flying chestnut is, so that what is beside it is handed on one by one.
struct Tree {
    Node* holder = nullptr;
    Sprite* sprite = nullptr;
    SpriteBatchNode* batch = nullptr;
    SpriteBatchNode* otherBatch = nullptr;
    Sprite* batched = nullptr;
    Sprite* batchedToo = nullptr;
    Sprite* spare = nullptr; // in the other batch, which nothing else changes
    Sprite* spareToo = nullptr;
    Label* label = nullptr;
    LayerColor* layer = nullptr;
    // Enough children in one node (and in the scene) that a visit redraws
    // only the changed ones and hands on the rest between them.
    Node* rowHolder = nullptr;
    std::vector<Sprite*> row;
    Sprite* backdrop = nullptr;
};

class DrawReuse : public BlockTextFixture {
protected:
    Tree build() {
        scene_->removeAllChildren();
        Tree t;
        auto holder = Node::create();
        holder->setPosition(40, 50);
        t.holder = holder.get();
        auto sprite = Sprite::createWithTexture(red_.get());
        sprite->setPosition(10, 20);
        t.sprite = sprite.get();
        holder->addChild(sprite);
        auto batch = SpriteBatchNode::createWithTexture(sheet_.get());
        batch->setPosition(100, 100);
        t.batch = batch.get();
        auto other = SpriteBatchNode::createWithTexture(otherSheet_.get());
        other->setPosition(200, 100);
        t.otherBatch = other.get();
        auto batched = Sprite::createWithTexture(red_.get(), {0, 0, 8, 8});
        t.batched = batched.get();
        batch->addChild(batched);
        auto batchedToo = Sprite::createWithTexture(red_.get(), {8, 0, 8, 8});
        batchedToo->setPosition(20, 0);
        t.batchedToo = batchedToo.get();
        batch->addChild(batchedToo);
        auto spare = Sprite::createWithTexture(red_.get(), {0, 8, 8, 8});
        t.spare = spare.get();
        other->addChild(spare);
        auto spareToo = Sprite::createWithTexture(red_.get(), {8, 8, 8, 8});
        spareToo->setPosition(4, 4);
        t.spareToo = spareToo.get();
        other->addChild(spareToo);
        auto label = Label::createWithSystemFont("12", "sans", 12);
        label->setPosition(160, 400);
        t.label = label.get();
        auto layer = LayerColor::create({10, 20, 30, 128}, {50, 40});
        layer->setPosition(5, 300);
        t.layer = layer.get();
        auto rowHolder = Node::create();
        rowHolder->setPosition(20, 200);
        t.rowHolder = rowHolder.get();
        for (int k = 0; k < 8; ++k) {
            auto cell = Sprite::createWithTexture(k % 2 ? red_.get() : blue_.get());
            cell->setPosition(static_cast<float>(12 * k), static_cast<float>(k));
            t.row.push_back(cell.get());
            rowHolder->addChild(cell);
        }
        auto backdrop = Sprite::createWithTexture(otherSheet_.get());
        backdrop->setPosition(160, 240);
        t.backdrop = backdrop.get();
        for (Node* parent : std::initializer_list<Node*>{scene_, holder.get(), batch.get()})
            parent->addChild(FollowingSprite::create(red_.get(), &pinnedAt_));
        scene_->addChild(backdrop);
        scene_->addChild(rowHolder);
        scene_->addChild(holder);
        scene_->addChild(batch);
        scene_->addChild(other);
        scene_->addChild(label);
        scene_->addChild(layer);
        return t;
    }

    float pinnedAt_ = 3;
    RefPtr<Texture> red_ = Texture::createSolid(16, 16, {255, 0, 0, 255});
    RefPtr<Texture> blue_ = Texture::createSolid(32, 16, {0, 0, 255, 255});
    RefPtr<Texture> sheet_ = Texture::createSolid(32, 32, {0, 255, 0, 255});
    RefPtr<Texture> otherSheet_ = Texture::createSolid(64, 32, {0, 255, 255, 255});
};

struct Change {
    const char* what;
    std::function<void(Tree&)> apply;
};

} // namespace

// After a few steady frames (where quads are handed on), each change shows
// on the very next frame exactly as in a tree built with it from the start,
// and so it does in the next list built after frames that built none.
TEST_F(DrawReuse, AChangeAfterSteadyFramesDrawsAsAFreshTree) {
    const Change changes[] = {
        {"parent moved", [](Tree& t) { t.holder->setPosition(60, 70); }},
        {"parent scaled", [](Tree& t) { t.holder->setScale(2); }},
        {"parent turned", [](Tree& t) { t.holder->setRotation(30); }},
        {"parent faded", [](Tree& t) { t.holder->setOpacity(100); }},
        {"parent hidden", [](Tree& t) { t.holder->setVisible(false); }},
        {"parent's anchor",
         [](Tree& t) {
             t.holder->setContentSize({40, 40});
             t.holder->setAnchorPoint({0.5f, 0.5f});
         }},
        {"child moved", [](Tree& t) { t.sprite->setPosition(12, 22); }},
        {"child's anchor ignored",
         [](Tree& t) { t.sprite->setIgnoreAnchorPointForPosition(true); }},
        {"child stretched", [](Tree& t) { t.sprite->setScaleY(0.5f); }},
        {"child tinted",
         [](Tree& t) {
             t.sprite->setColor({1, 2, 3});
         }},
        {"child shows another picture", [this](Tree& t) { t.sprite->setTexture(blue_.get()); }},
        {"child shows another region",
         [](Tree& t) {
             t.sprite->setTextureRect({4, 4, 8, 8});
         }},
        {"child goes in front of its parent", [](Tree& t) { t.sprite->setLocalZOrder(-1); }},
        {"batch sprites swap places", [](Tree& t) { t.batched->setLocalZOrder(5); }},
        {"batch shows another sheet", [this](Tree& t) { t.batch->setTexture(blue_.get()); }},
        {"sprite leaves its batch",
         [](Tree& t) {
             RefPtr<Sprite> keep(t.batchedToo);
             t.batchedToo->removeFromParent();
             t.holder->addChild(t.batchedToo);
         }},
        {"sprite moves to the other batch",
         [](Tree& t) {
             RefPtr<Sprite> keep(t.batchedToo);
             t.batchedToo->removeFromParent();
             t.otherBatch->addChild(t.batchedToo);
         }},
        {"sprite removed", [](Tree& t) { t.batched->removeFromParent(); }},
        {"sprite removed where nothing else changes", [](Tree& t) { t.spare->removeFromParent(); }},
        {"a colour layer joins where nothing else changes",
         [](Tree& t) {
             t.otherBatch->addChild(LayerColor::create({1, 2, 3, 255}, {5, 5}));
         }},
        {"sprites reordered where nothing else changes",
         [](Tree& t) { t.spare->setLocalZOrder(3); }},
        {"label says more", [](Tree& t) { t.label->setString("12,345"); }},
        {"layer resized",
         [](Tree& t) {
             t.layer->setContentSize({60, 10});
         }},
        {"layer turns opaque", [](Tree& t) { t.layer->setOpacity(255); }},
        {"layer shown through its fade", [](Tree& t) { t.layer->setCascadesOpacity(true); }},
        {"one of many turned", [](Tree& t) { t.row[3]->setRotation(20); }},
        {"several of many turned",
         [](Tree& t) {
             for (size_t k : {1, 4, 6})
                 t.row[k]->setRotation(static_cast<float>(k) * 5);
         }},
        {"one of many hidden", [](Tree& t) { t.row[5]->setVisible(false); }},
        {"one of many gains a child",
         [this](Tree& t) { t.row[2]->addChild(Sprite::createWithTexture(red_.get())); }},
        {"first of many removed", [](Tree& t) { t.row[0]->removeFromParent(); }},
        {"last of many goes behind its parent", [](Tree& t) { t.row[7]->setLocalZOrder(-1); }},
        {"one of many and the scene's backdrop change",
         [](Tree& t) {
             t.row[6]->setOpacity(90);
             t.backdrop->setPosition(150, 230);
         }},
    };
    for (const Change& c : changes) {
        Tree changed = build();
        frames(3);
        c.apply(changed);
        frames(1);
        std::vector<Shown> afterChange = shownNow();
        frames(2); // and it stays so once handed on
        expectSame(shownNow(), afterChange, std::string(c.what) + ", frames later");

        // Frames that build no list (a headless run's) leave the change to
        // the next list built, drawn as after any frame.
        Tree undrawn = build();
        frames(3);
        Director::instance().setDrawsEveryFrame(false);
        std::vector<Shown> beforeUndrawn = shownNow();
        c.apply(undrawn);
        frames(3);
        expectSame(shownNow(), beforeUndrawn, std::string(c.what) + ", not drawn yet");
        Director::instance().buildDrawList();
        Director::instance().setDrawsEveryFrame(true);
        std::vector<Shown> afterUndrawn = shownNow();

        Tree fresh = build();
        c.apply(fresh);
        frames(1);
        expectSame(afterChange, shownNow(), c.what);
        expectSame(afterUndrawn, shownNow(), std::string(c.what) + ", frames not drawn");
    }
}

// Children of one node changing on frame after frame (as chestnuts shake
// on the tree): each frame's list is the one a fresh tree in the same state
// draws, also when a change adds or drops quads in the middle.
TEST_F(DrawReuse, ManyChildrenChangingFrameAfterFrameDrawAsAFreshTree) {
    // The state of frame f, set on a tree whatever state it is in.
    auto apply = [this](Tree& t, int f) {
        for (size_t k = 1; k < t.row.size(); ++k)
            t.row[k]->setRotation(static_cast<float>((f + static_cast<int>(k)) % 3) * 10);
        t.row[2]->setVisible(f < 5 || f >= 9);
        bool grown = f >= 12;
        if (grown && t.row[4]->children().empty())
            t.row[4]->addChild(Sprite::createWithTexture(red_.get()));
        if (!grown) t.row[4]->removeAllChildren();
        if (f >= 15 && t.row[0]) {
            t.row[0]->removeFromParent(); // and gone: only its parent held it
            t.row[0] = nullptr;
        }
        pinnedAt_ = static_cast<float>(f);
    };
    Tree running = build();
    frames(3);
    std::vector<std::vector<Shown>> shown;
    for (int f = 0; f < 20; ++f) {
        apply(running, f);
        frames(1);
        shown.push_back(shownNow());
    }
    for (int f = 0; f < 20; ++f) {
        Tree fresh = build();
        apply(fresh, f);
        frames(1);
        expectSame(shown[static_cast<size_t>(f)], shownNow(), "frame " + std::to_string(f));
    }
}

// A new content scale maps every region anew, kept quads or not.
TEST_F(DrawReuse, ANewContentScaleMapsRegionsAnew) {
    auto sprite = Sprite::createWithTexture(blue_.get(), {2, 2, 4, 4});
    sprite->setPosition(50, 50);
    scene_->addChild(sprite);
    frames(3);
    Director::instance().setContentScaleFactor(1);
    frames(1);
    std::vector<Shown> changed = shownNow();
    scene_->removeAllChildren();
    auto fresh = Sprite::createWithTexture(blue_.get(), {2, 2, 4, 4});
    fresh->setPosition(50, 50);
    scene_->addChild(fresh);
    frames(1);
    expectSame(changed, shownNow(), "content scale 1");
    Director::instance().setContentScaleFactor(2);
}

// A sprite draws its batch's picture through its own region for as long
// as it belongs to that batch, and its own picture outside any batch.
TEST_F(DrawReuse, ASpriteDrawsThroughTheBatchItBelongsTo) {
    Tree t = build();
    // Both batches in one place: the move changes nothing but the batch.
    t.otherBatch->setPosition(t.batch->position());
    auto textureOf = [](const Sprite* s) -> const Texture* {
        for (const DrawQuad& q : Director::instance().drawList().quads())
            if (std::abs(q.corners[0].x - s->convertToWorldSpace({0, 0}).x) < 1e-3f &&
                std::abs(q.corners[0].y - s->convertToWorldSpace({0, 0}).y) < 1e-3f)
                return q.texture;
        return nullptr;
    };
    frames(2);
    EXPECT_EQ(textureOf(t.batchedToo), sheet_.get());

    RefPtr<Sprite> keep(t.batchedToo);
    t.batchedToo->removeFromParent();
    t.otherBatch->addChild(t.batchedToo);
    frames(1);
    EXPECT_EQ(textureOf(t.batchedToo), otherSheet_.get());
    frames(1);
    EXPECT_EQ(textureOf(t.batchedToo), otherSheet_.get());

    t.batchedToo->removeFromParent();
    scene_->addChild(t.batchedToo);
    frames(1);
    EXPECT_EQ(textureOf(t.batchedToo), red_.get());

    // Its old batches going away leaves nothing behind in the sprite.
    t.batch->removeFromParent();
    t.otherBatch->removeFromParent();
    frames(1);
    EXPECT_EQ(textureOf(t.batchedToo), red_.get());
}

TEST_F(DrawReuse, ANodePlacedByAnOverrideIsDrawnWhereItIsOnEveryFrame) {
    float x = 10;
    auto holder = Node::create();
    auto follower = FollowingSprite::create(red_.get(), &x);
    holder->addChild(follower);
    scene_->addChild(holder);
    scene_->addChild(Sprite::createWithTexture(blue_.get()));
    for (int i = 0; i < 5; ++i) {
        x = 10.0f + static_cast<float>(i);
        frames(1);
        ASSERT_EQ(Director::instance().drawList().size(), 2u);
        EXPECT_FLOAT_EQ(Director::instance().drawList().quads()[0].corners[0].x, x) << i;
    }
}

// What cannot show is left out: a subtree scaled to nothing, a transparent
// node that passes its transparency down, a picture without pixels; a
// transparent node that keeps its opacity to itself still shows its children.
TEST_F(DrawReuse, NothingIsDrawnThatCannotShow) {
    struct Case {
        const char* what;
        std::function<void(Node& holder)> apply;
        size_t quads; // of the holder's sprite and its child
    } cases[] = {
        {"as built", [](Node&) {}, 2},
        {"scaled to nothing", [](Node& h) { h.setScale(0); }, 0},
        {"flattened", [](Node& h) { h.setScaleY(0); }, 0},
        {"transparent", [](Node& h) { h.setOpacity(0); }, 0},
        {"transparent to itself only",
         [](Node& h) {
             h.setCascadesOpacity(false);
             h.setOpacity(0);
         },
         1},
    };
    for (const Case& c : cases) {
        scene_->removeAllChildren();
        auto holder = Sprite::createWithTexture(red_.get());
        holder->addChild(Sprite::createWithTexture(blue_.get()));
        holder->addChild(Sprite::createWithTexture(Texture::createSolid(0, 0, {}).get()));
        scene_->addChild(holder);
        c.apply(*holder);
        frames(1);
        EXPECT_EQ(Director::instance().drawList().size(), c.quads) << c.what;
    }
}

// The alpha of a quad is the cascaded opacity rounded as lround rounds.
TEST(DrawListAlpha, RoundsAsTheLibraryDoes) {
    for (int step = 0; step <= 255 * 64; ++step) {
        float opacity = static_cast<float>(step) / (255.0f * 64.0f);
        ASSERT_EQ(DrawList::alphaOf(opacity), std::lround(opacity * 255.0f)) << opacity;
    }
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; b += 5) {
            float opacity = (static_cast<float>(a) / 255.0f) * (static_cast<float>(b) / 255.0f);
            ASSERT_EQ(DrawList::alphaOf(opacity), std::lround(opacity * 255.0f)) << a << " " << b;
        }
}

// Quads cut after they were drawn (the folded screen of a flip) no longer
// lie where their nodes recorded them: the next frame draws afresh.
TEST_F(DrawReuse, AFrameCutAfterDrawingIsNotHandedOn) {
    auto wide = Sprite::createWithTexture(blue_.get());
    wide->setPosition(20, 20);
    auto beside = Sprite::createWithTexture(red_.get());
    beside->setPosition(100, 20);
    scene_->addChild(wide);
    scene_->addChild(beside);
    DrawList list, fresh;
    fresh.clear();
    scene_->visit(fresh, Affine::identity(), 1.0f);
    for (int i = 0; i < 2; ++i) {
        list.clear();
        scene_->visit(list, Affine::identity(), 1.0f);
    }
    list.clipX(0, 0, 20); // leaves a strip of the first, drops the second
    ASSERT_EQ(list.size(), 1u);
    list.clear();
    scene_->visit(list, Affine::identity(), 1.0f);
    ASSERT_EQ(list.size(), fresh.size());
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list.quads()[i].corners[1].x, fresh.quads()[i].corners[1].x) << i;
}

// Frame numbers are the lists' own: a range recorded in one list is handed
// on by that list in its next frame only, never by another list, however
// the lists' frames interleave (or a list made later in the same storage).
TEST(DrawListFrames, ARangeIsHandedOnOnlyByItsListInItsNextFrame) {
    const Affine world = Affine::identity();
    auto second = std::make_unique<DrawList>();
    DrawList first;
    for (int round = 0; round < 3; ++round) {
        first.clear();
        DrawnRange range;
        first.record(range, 0, world, 1.0f);
        for (int k = 0; k <= round * 70000; k += 7001) {
            for (int i = 0; i < k % 5 + 1; ++i)
                second->clear();
            EXPECT_FALSE(second->reusable(range, world, 1.0f)) << round << " " << k;
        }
        second = std::make_unique<DrawList>();
        second->clear();
        EXPECT_FALSE(second->reusable(range, world, 1.0f));
        first.clear();
        EXPECT_TRUE(first.reusable(range, world, 1.0f));
        EXPECT_FALSE(first.reusable(range, world, 0.5f));
        first.clear();
        EXPECT_FALSE(first.reusable(range, world, 1.0f));
    }
}
