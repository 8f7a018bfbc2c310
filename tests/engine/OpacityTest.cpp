/*
 * Checks how opacity passes down the node tree, by reading the alpha of the quads in the draw list
 * after a frame. A picture with its own texture sits inside one or more wrapper nodes, and its
 * quad is found by that texture. A colour layer's fill is found as a quad without a texture.
 * Nothing is read from the nodes' opacity, so the tests see what would be drawn, and a frame has
 * to run between a change and its check.
 */
#include "EngineFixture.h"
#include "engine/actions/FadeTo.h"
#include "engine/node/Layer.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// The alpha of the quad drawn with `texture` in the current frame's draw
/// list; none when no quad shows it (fully transparent quads are dropped).
std::optional<int> alphaOf(const Texture* texture) {
    // The first match wins, so a texture must be used by one sprite only for the answer to be
    // clear.
    for (const DrawQuad& q : Director::instance().drawList().quads())
        if (q.texture == texture) return q.color.a;
    return std::nullopt;
}

/// The alpha of the first plain-colour quad, none when there is none.
std::optional<int> fillAlpha() {
    for (const DrawQuad& q : Director::instance().drawList().quads())
        if (!q.texture) return q.color.a;
    return std::nullopt;
}

enum class Kind { Node, ColorLayer, Sprite, MenuItem };

// One level of the chain: the kind of node to create and the opacity to give it.
struct Wrapper {
    Kind kind;
    uint8_t opacity;
};

struct Case {
    const char* what;
    std::vector<Wrapper> chain; // outermost first; the picture sits inside the last
    std::optional<int> pictureAlpha;
};

class Opacity : public EngineFixture {
protected:
    // Two separate textures, so that the picture's quad is not mistaken for that of a sprite
    // wrapped around it.
    RefPtr<Texture> picture_ = Texture::createSolid(8, 8, {255, 255, 255, 255});
    RefPtr<Texture> other_ = Texture::createSolid(8, 8, {9, 9, 9, 255});

    RefPtr<Node> make(Kind kind) {
        switch (kind) {
        case Kind::Node:
            return Node::create();
        // Starts opaque; the test then sets the opacity of the case, which replaces this alpha of
        // 255.
        case Kind::ColorLayer:
            return LayerColor::create({10, 20, 30, 255}, {40, 40});
        case Kind::Sprite:
            return Sprite::createWithTexture(other_.get());
        // Made without any of its three looks, since only what it does to its child matters here.
        case Kind::MenuItem:
            return MenuItemSprite::create(nullptr, nullptr, nullptr);
        }
        return nullptr;
    }
};

} // namespace

// A colour layer's alpha is its own fill's; every other node's opacity is a
// fade of all it holds. A fade above a colour layer still reaches through it.
TEST_F(Opacity, ColourLayersKeepTheirAlphaToTheirFill) {
    using K = Kind;
    // Fades multiply as fractions of 255: two of 128 give 128 * 128 / 255, about 64. Colour layers
    // add no factor, so the picture keeps 255 under them, and a fade on either side of one counts
    // in full.
    const Case cases[] = {
        {"transparent colour layer", {{K::ColorLayer, 0}}, 255},
        {"half transparent colour layer", {{K::ColorLayer, 127}}, 255},
        {"two transparent colour layers", {{K::ColorLayer, 0}, {K::ColorLayer, 0}}, 255},
        {"faded node", {{K::Node, 128}}, 128},
        {"faded node, then a transparent colour layer", {{K::Node, 128}, {K::ColorLayer, 0}}, 128},
        {"transparent colour layer, then a faded node", {{K::ColorLayer, 0}, {K::Node, 128}}, 128},
        {"two faded nodes multiply", {{K::Node, 128}, {K::Node, 128}}, 64},
        {"faded sprite holding a picture", {{K::Sprite, 128}}, 128},
        {"faded menu item holding a picture", {{K::MenuItem, 128}}, 128},
        {"node faded out", {{K::Node, 0}}, std::nullopt},
        {"colour layer faded out, node faded out inside",
         {{K::ColorLayer, 0}, {K::Node, 0}},
         std::nullopt},
    };
    // The chain is built from the scene inwards. Each parent keeps its child alive, so holder may
    // stay a plain pointer after the local reference has gone.
    for (const Case& c : cases) {
        scene_->removeAllChildren();
        Node* holder = scene_;
        for (const Wrapper& w : c.chain) {
            RefPtr<Node> node = make(w.kind);
            node->setOpacity(w.opacity);
            holder->addChild(node);
            holder = node.get();
        }
        holder->addChild(Sprite::createWithTexture(picture_.get()));
        frames(1);
        EXPECT_EQ(alphaOf(picture_.get()), c.pictureAlpha) << c.what;
    }
}

TEST_F(Opacity, AColourLayerShowsItsAlphaInItsFillOnly) {
    auto layer = LayerColor::create({0, 0, 0, 127}, {40, 40});
    layer->addChild(Sprite::createWithTexture(picture_.get()));
    scene_->addChild(layer);
    frames(1);
    EXPECT_EQ(fillAlpha(), 127);
    EXPECT_EQ(alphaOf(picture_.get()), 255);

    // Under a faded parent both the fill and the picture fade.
    scene_->removeChild(layer.get());
    // The local reference kept the layer alive through the removal, so it can go under a new
    // parent.
    auto faded = Node::create();
    faded->setOpacity(128);
    faded->addChild(layer);
    scene_->addChild(faded);
    frames(1);
    // 127 * 128 / 255 is about 63.7, so 64 also shows that the product is rounded and not cut off.
    EXPECT_EQ(fillAlpha(), 64);
    EXPECT_EQ(alphaOf(picture_.get()), 128);
}

TEST_F(Opacity, FadingAColourLayerFadesItsFillAndNotWhatItHolds) {
    auto layer = LayerColor::create({0, 0, 0, 200}, {40, 40});
    layer->addChild(Sprite::createWithTexture(picture_.get()));
    scene_->addChild(layer);
    layer->runAction(FadeTo::create(0.5f, 0));
    // Fifteen frames end partway through the half-second fade and the later twenty go past its
    // end. The bounds between are loose, so the test does not depend on the exact step.
    frames(15);
    std::optional<int> halfway = fillAlpha();
    // The value is dereferenced next, so a missing quad has to stop the test here.
    ASSERT_TRUE(halfway);
    EXPECT_GT(*halfway, 0);
    EXPECT_LT(*halfway, 200);
    EXPECT_EQ(alphaOf(picture_.get()), 255);
    frames(20);
    // A fill at alpha 0 leaves no quad at all, hence no value and not zero.
    EXPECT_EQ(fillAlpha(), std::nullopt) << "the fill has faded out";
    EXPECT_EQ(alphaOf(picture_.get()), 255);
}

TEST_F(Opacity, FadingASpriteFadesItsChildrenToo) {
    auto sprite = Sprite::createWithTexture(other_.get());
    sprite->addChild(Sprite::createWithTexture(picture_.get()));
    scene_->addChild(sprite);
    sprite->runAction(FadeTo::create(0.5f, 0));
    frames(15);
    std::optional<int> own = alphaOf(other_.get()), child = alphaOf(picture_.get());
    ASSERT_TRUE(own && child);
    EXPECT_LT(*own, 255);
    // The picture is opaque itself, so its alpha is exactly the sprite's: 255 times the same
    // fraction.
    EXPECT_EQ(*child, *own);
    frames(20);
    EXPECT_EQ(alphaOf(other_.get()), std::nullopt);
    EXPECT_EQ(alphaOf(picture_.get()), std::nullopt);
}

// Plain nodes pass their opacity on by default and colour layers do not. With passing turned off,
// a node at opacity 0 still shows its child in full; turning it on takes effect at the next frame,
// without adding the child again.
TEST_F(Opacity, CascadingCanBeTurnedOnAndOffPerNode) {
    auto node = Node::create();
    EXPECT_TRUE(node->cascadesOpacity());
    EXPECT_FALSE(LayerColor::create({0, 0, 0, 0})->cascadesOpacity());
    node->setOpacity(0);
    node->setCascadesOpacity(false);
    node->addChild(Sprite::createWithTexture(picture_.get()));
    scene_->addChild(node);
    frames(1);
    EXPECT_EQ(alphaOf(picture_.get()), 255);
    node->setCascadesOpacity(true);
    frames(1);
    EXPECT_EQ(alphaOf(picture_.get()), std::nullopt);
}
