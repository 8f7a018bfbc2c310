#include "BlockTextFixture.h"
#include "FollowingSprite.h"
#include "engine/node/Label.h"
#include "engine/node/Layer.h"
#include "engine/node/Node.h"
#include "engine/node/Sprite.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace engine;

// Frames that change a few nodes only keep the last list and redraw those
// nodes where their quads lie. The oracle is a twin tree, changed the same
// way frame by frame and drawn from scratch into a list of its own: every
// frame's list must be the twin's bit for bit, in the same order, each quad
// naming the running tree's counterpart of the twin's node.

namespace {

/// A play screen in small: a layer of many children (sprites that sway, a
/// label, a colour layer, a holder of two sprites, a batch holding a
/// follower), beside a few children of the scene itself.
struct Tree {
    Node* layer = nullptr;
    std::vector<Sprite*> row; // in the layer
    Node* holder = nullptr;   // in the layer, with two sprites
    Sprite* held = nullptr;
    Label* label = nullptr;
    LayerColor* tint = nullptr;
    SpriteBatchNode* batch = nullptr;
    Sprite* follower = nullptr; // in the batch
    Sprite* backdrop = nullptr; // in the scene
    float followerX = 3;
    std::vector<Node*> nodes; // every node, in the order built
};

class DrawInPlace : public BlockTextFixture {
protected:
    void build(Node* root, Tree& t) {
        auto keep = [&t](Node* n) {
            t.nodes.push_back(n);
            return n;
        };
        auto backdrop = Sprite::createWithTexture(wide_.get());
        backdrop->setPosition(160, 240);
        t.backdrop = backdrop.get();
        root->addChild(keep(backdrop.get()), -1);
        auto layer = Node::create();
        layer->setPosition(10, 20);
        t.layer = layer.get();
        root->addChild(keep(layer.get()));
        for (int k = 0; k < 9; ++k) {
            auto cell = Sprite::createWithTexture(k % 2 ? red_.get() : blue_.get());
            cell->setPosition(static_cast<float>(30 * k), static_cast<float>(5 * k));
            t.row.push_back(cell.get());
            layer->addChild(keep(cell.get()), k % 3);
        }
        auto holder = Sprite::createWithTexture(blue_.get());
        holder->setPosition(100, 300);
        t.holder = holder.get();
        auto held = Sprite::createWithTexture(red_.get());
        held->setPosition(4, 4);
        t.held = held.get();
        holder->addChild(keep(held.get()));
        holder->addChild(keep(Sprite::createWithTexture(red_.get()).get()), -1);
        layer->addChild(keep(holder.get()));
        auto label = Label::createWithSystemFont("120", "sans", 12);
        label->setPosition(200, 400);
        t.label = label.get();
        layer->addChild(keep(label.get()), 5);
        auto tint = LayerColor::create({10, 20, 30, 128}, {50, 40});
        tint->setPosition(5, 300);
        t.tint = tint.get();
        layer->addChild(keep(tint.get()));
        auto batch = SpriteBatchNode::createWithTexture(sheet_.get());
        t.batch = batch.get();
        auto follower = FollowingSprite::create(red_.get(), &t.followerX);
        t.follower = follower.get();
        batch->addChild(keep(follower.get()));
        layer->addChild(keep(batch.get()), 1);
    }

    /// Compares the director's list with the twin drawn from scratch.
    void expectSameAsTwin(const std::string& what) {
        DrawList fresh; // a list of its own: nothing of it can be handed on
        fresh.clear();
        twin_->visit(fresh, Affine::identity(), 1.0f);
        std::map<const Node*, const Node*> counterpart;
        for (size_t i = 0; i < twinTree_.nodes.size(); ++i)
            counterpart[twinTree_.nodes[i]] = running_.nodes[i];
        const auto& actual = Director::instance().drawList().quads();
        const auto& expected = fresh.quads();
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t i = 0; i < actual.size(); ++i) {
            const DrawQuad &a = actual[i], &e = expected[i];
            ASSERT_EQ(a.node, counterpart[e.node]) << what << ", quad " << i;
            bool sameTexture = a.texture == e.texture;
            if (!sameTexture && a.texture && e.texture) // a label's, rasterised by each tree
                sameTexture = a.texture->pixelWidth() == e.texture->pixelWidth() &&
                              a.texture->pixelHeight() == e.texture->pixelHeight();
            EXPECT_TRUE(sameTexture) << what << ", quad " << i;
            EXPECT_EQ(std::memcmp(a.corners, e.corners, sizeof a.corners), 0)
                << what << ", quad " << i << ": (" << a.corners[0].x << ", " << a.corners[0].y
                << ") against (" << e.corners[0].x << ", " << e.corners[0].y << ")";
            EXPECT_EQ(std::memcmp(&a.u0, &e.u0, 4 * sizeof(float)), 0) << what << ", quad " << i;
            EXPECT_EQ(a.color, e.color) << what << ", quad " << i;
        }
    }

    RefPtr<Texture> red_ = Texture::createSolid(16, 16, {255, 0, 0, 255});
    RefPtr<Texture> blue_ = Texture::createSolid(32, 16, {0, 0, 255, 255});
    RefPtr<Texture> wide_ = Texture::createSolid(64, 32, {0, 255, 255, 255});
    RefPtr<Texture> sheet_ = Texture::createSolid(32, 32, {0, 255, 0, 255});
    RefPtr<Scene> twin_ = Scene::create();
    Tree running_, twinTree_;
};

struct Play {
    const char* what;
    // Sets frame f's state on a tree, whatever state it is in.
    std::function<void(Tree&, int f)> apply;
};

} // namespace

TEST_F(DrawInPlace, EveryFrameDrawsAsTheTwinDrawnFromScratch) {
    // Most frames sway a few children (redrawn in place); the frames named
    // in each case also change what in-place drawing cannot, or must not,
    // take over.
    auto sway = [](Tree& t, int f) {
        for (size_t k = 0; k < t.row.size(); k += 2)
            if (t.row[k]) t.row[k]->setRotation(static_cast<float>((f * 3 + k) % 7) - 3);
        t.followerX = static_cast<float>(f % 5) * 1.5f;
    };
    const Play plays[] = {
        {"only swaying", [](Tree&, int) {}},
        {"a sprite's quad comes and goes",
         [this](Tree& t, int f) { t.row[3]->setTexture(f % 4 == 1 ? nullptr : red_.get()); }},
        {"a sprite fades out and in",
         [](Tree& t, int f) {
             t.row[5]->setOpacity(static_cast<uint8_t>(f % 6 == 2 ? 0 : 40 * (f % 6)));
         }},
        {"a sprite scaled to nothing now and then",
         [](Tree& t, int f) {
             t.row[7]->setScale(f % 5 == 3 ? 0.0f : 1.0f + static_cast<float>(f % 5) / 4);
         }},
        {"a sprite hidden now and then", [](Tree& t, int f) { t.row[1]->setVisible(f % 4 != 2); }},
        {"the follower hidden now and then",
         [](Tree& t, int f) { t.follower->setVisible(f % 3 != 1); }},
        {"a sprite removed, then another added",
         [this](Tree& t, int f) {
             if (f == 4) {
                 t.row[4]->removeFromParent();
                 t.row[4] = nullptr;
             }
             if (f == 8) {
                 auto extra = Sprite::createWithTexture(red_.get());
                 extra->setPosition(44, 55);
                 t.layer->addChild(extra, 2);
                 t.row[4] = extra.get();
                 t.nodes.push_back(extra.get());
             }
         }},
        {"sprites reordered", [](Tree& t, int f) { t.row[2]->setLocalZOrder(f % 3 == 0 ? 4 : 0); }},
        {"a child goes behind its parent and back",
         [](Tree& t, int f) { t.held->setLocalZOrder(f % 4 < 2 ? -2 : 0); }},
        {"the layer turns",
         [](Tree& t, int f) { t.layer->setRotation(static_cast<float>(f % 4) * 7); }},
        {"the layer turns while a sprite's quad comes and goes",
         [this](Tree& t, int f) {
             t.layer->setRotation(static_cast<float>(f % 4) * 7);
             t.row[3]->setTexture(f % 3 == 1 ? nullptr : red_.get());
         }},
        {"a holder's children swap places as it is tinted, their order read before drawing",
         [](Tree& t, int f) {
             t.holder->setColor({static_cast<uint8_t>(10 * f), 0, 0});
             t.held->setLocalZOrder(f % 2 ? -2 : 0);
             t.holder->sortedChildren(); // as a touch's hit test does
         }},
        {"a turned parent's child moves",
         [](Tree& t, int f) {
             t.holder->setRotation(30);
             t.held->setPosition(static_cast<float>(f), 4);
         }},
        {"the layer's opacity cascades",
         [](Tree& t, int f) { t.layer->setOpacity(static_cast<uint8_t>(255 - 30 * (f % 5))); }},
        {"a holder fades while its child moves",
         [](Tree& t, int f) {
             t.holder->setOpacity(static_cast<uint8_t>(f % 3 == 0 ? 255 : 128));
             t.held->setPosition(static_cast<float>(f % 4), 4);
         }},
        {"a holder gains and loses a child",
         [this](Tree& t, int f) {
             if (f % 4 == 1) {
                 auto extra = Sprite::createWithTexture(blue_.get());
                 t.held->addChild(extra);
                 t.nodes.push_back(extra.get());
             }
             if (f % 4 == 3) t.held->removeAllChildren();
         }},
        {"a label counts up, changing its width",
         [](Tree& t, int f) { t.label->setString(std::to_string(120 + f * 7)); }},
        {"a label changes its text, not its width",
         [](Tree& t, int f) { t.label->setString(f % 2 ? "345" : "120"); }},
        {"a label moves and is tinted",
         [](Tree& t, int f) {
             t.label->setPosition(200, static_cast<float>(400 - f));
             t.label->setColor({static_cast<uint8_t>(f * 20), 0, 0});
         }},
        {"a colour layer resizes and moves",
         [](Tree& t, int f) {
             t.tint->setContentSize({50.0f + static_cast<float>(f), 40});
             t.tint->setPosition(5, static_cast<float>(300 - f));
         }},
        {"the batch shows another sheet",
         [this](Tree& t, int f) { t.batch->setTexture(f % 2 ? wide_.get() : sheet_.get()); }},
        {"the backdrop alone moves",
         [](Tree& t, int f) { t.backdrop->setPosition(160, static_cast<float>(240 + f % 3)); }},
    };
    for (const Play& play : plays) {
        scene_->removeAllChildren();
        twin_->removeAllChildren();
        running_ = {};
        twinTree_ = {};
        build(scene_, running_);
        build(twin_.get(), twinTree_);
        for (int f = 0; f < 14; ++f) {
            for (Tree* t : {&running_, &twinTree_}) {
                sway(*t, f);
                play.apply(*t, f);
            }
            frames(1);
            expectSameAsTwin(std::string(play.what) + ", frame " + std::to_string(f));
            if (HasFatalFailure()) return;
        }
    }
}

// What the director draws besides the running scene (a transition's quads,
// the notice), and what every quad depends on (the content scale), leave
// each list as a build from scratch draws it: after a frame, the same
// director building afresh (every kept quad made unusable) gives the same.
TEST_F(DrawInPlace, TransitionsNoticesAndScalesDrawAsABuildFromScratch) {
    auto fill = [this](Node* root) {
        std::vector<Sprite*> row;
        for (int k = 0; k < 10; ++k) {
            auto cell = Sprite::createWithTexture(k % 2 ? red_.get() : blue_.get());
            cell->setPosition(static_cast<float>(30 * k + 5), 100);
            row.push_back(cell.get());
            root->addChild(cell);
        }
        return row;
    };
    auto& director = Director::instance();
    RefPtr<Scene> firstScene(scene_); // shown again after the second
    std::vector<Sprite*> first = fill(scene_);
    auto next = Scene::create();
    std::vector<Sprite*> second = fill(next.get());
    std::vector<DrawQuad> shown;
    for (int f = 0; f < 120; ++f) {
        for (std::vector<Sprite*>* row : {&first, &second})
            for (size_t k = 0; k < row->size(); k += 3)
                (*row)[k]->setRotation(static_cast<float>((f + k) % 9));
        if (f == 5) director.replaceScene(next, TransitionKind::Flip);
        if (f == 50) director.replaceScene(firstScene, TransitionKind::Fade);
        if (f == 90) director.showNotice("saved");
        if (f == 100) director.setContentScaleFactor(1);
        frames(1);
        shown = director.drawList().quads();
        DrawList::invalidateRanges();
        director.buildDrawList();
        const auto& fresh = director.drawList().quads();
        ASSERT_EQ(shown.size(), fresh.size()) << "frame " << f;
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].node, fresh[i].node) << "frame " << f << ", quad " << i;
            EXPECT_EQ(shown[i].texture, fresh[i].texture) << "frame " << f << ", quad " << i;
            EXPECT_EQ(std::memcmp(shown[i].corners, fresh[i].corners, sizeof shown[i].corners), 0)
                << "frame " << f << ", quad " << i;
            EXPECT_EQ(std::memcmp(&shown[i].u0, &fresh[i].u0, 4 * sizeof(float)), 0)
                << "frame " << f << ", quad " << i;
            EXPECT_EQ(shown[i].color, fresh[i].color) << "frame " << f << ", quad " << i;
        }
    }
    director.setContentScaleFactor(2);
}
