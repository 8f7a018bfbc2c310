#include "EngineFixture.h"
#include "engine/node/Node.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

using namespace engine;

namespace {

// The tolerance allows for float rounding, as a quarter turn need not give exact zeros.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

// A node whose placement comes from elsewhere (as a sprite following a body).
class FixedTransformNode : public Node {
public:
    // The first four numbers turn the x axis into (0, 1) and the y axis into (-1, 0); the last two
    // are the offset. So (0, 0) goes to (57, 114) and (1, 0) to (57, 115).
    Affine nodeToParentTransform() const override { return {0, 1, -1, 0, 57, 114}; }
};

} // namespace

using NodeTransform = EngineFixture;

TEST_F(NodeTransform, AnchorDecidesWhichPointThePositionNames) {
    // The bottom left corner is the position less anchor times size: for anchor (0.5, 1) that is
    // 100 - 50 and 100 - 50. With the anchor ignored, the position names the corner itself.
    struct Case {
        Vec2 anchor;
        bool ignoreAnchor;
        Vec2 bottomLeftInParent;
    } cases[] = {
        {{0.5f, 0.5f}, false, {50, 75}}, {{0, 0}, false, {100, 100}},      {{1, 1}, false, {0, 50}},
        {{0.5f, 1}, false, {50, 50}},    {{0.5f, 0.5f}, true, {100, 100}},
    };
    for (const auto& c : cases) {
        auto node = Node::create();
        node->setContentSize({100, 50});
        node->setAnchorPoint(c.anchor);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        node->setPosition(100, 100);
        expectNear(node->nodeToParentTransform().apply({0, 0}), c.bottomLeftInParent);
    }
}

TEST_F(NodeTransform, PositiveRotationTurnsClockwiseOnScreen) {
    auto node = Node::create();
    node->setContentSize({10, 10});
    node->setAnchorPoint({0, 0});
    node->setRotation(90);
    // The local x axis points down on screen after a clockwise quarter turn.
    expectNear(node->nodeToParentTransform().apply({10, 0}), {0, -10});
}

TEST_F(NodeTransform, ScaleAndRotationPivotOnTheAnchor) {
    auto node = Node::create();
    node->setContentSize({20, 10});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);
    node->setScaleX(2);
    node->setScaleY(3);
    // The point (10, 5) is the anchor, so it stays at the position. The far corner lies (10, 5)
    // from it, which scales to (20, 15) and gives (120, 115).
    expectNear(node->nodeToParentTransform().apply({10, 5}), {100, 100});
    expectNear(node->nodeToParentTransform().apply({20, 10}), {120, 115});
}

TEST_F(NodeTransform, WorldConversionComposesParentsAndInverts) {
    auto parent = Node::create();
    parent->setPosition(50, 60);
    parent->setScale(2);
    auto child = Node::create();
    child->setPosition(10, 5);
    parent->addChild(child);
    // The child's offset comes first, (1, 1) to (11, 6), then the parent's scale and offset,
    // giving (72, 72). The next line takes that point back.
    expectNear(child->convertToWorldSpace({1, 1}), {50 + 2 * 11, 60 + 2 * 6});
    expectNear(child->convertToNodeSpace({72, 72}), {1, 1});
}

TEST_F(NodeTransform, OverriddenParentTransformIsUsedForWorldAndDrawing) {
    auto parent = Node::create();
    parent->setPosition(10, 0);
    auto custom = RefPtr<FixedTransformNode>::adopt(new FixedTransformNode());
    custom->setPosition(999, 999); // ignored by the override
    parent->addChild(custom);
    // The parent's x of 10 is added to the override's 57; the 999 never enters.
    expectNear(custom->convertToWorldSpace({0, 0}), {67, 114});
    expectNear(custom->convertToWorldSpace({1, 0}), {67, 115});
}

// Turns are remembered by angle: a sweep of many more angles than are kept,
// each met again after others took its place, gives exactly the cosine and
// sine of its own angle, never those of one seen before.
TEST_F(NodeTransform, EveryTurnIsItsOwnAngleBitForBit) {
    auto node = Node::create();
    std::vector<float> angles;
    for (int i = 1; i <= 5000; ++i)
        angles.push_back(static_cast<float>(i) * 0.0731f - 180.0f);
    angles.insert(angles.end(), {10.0f, -10.0f, 1e-30f, -1e-30f, 360.0f, 1e7f});
    for (int pass = 0; pass < 2; ++pass) {
        for (float degrees : angles) {
            if (degrees == 0) continue;
            node->setRotation(degrees);
            float radians = -degrees * (std::numbers::pi_v<float> / 180.0f);
            Affine t = node->nodeToParentTransform();
            ASSERT_EQ(std::bit_cast<uint32_t>(t.a), std::bit_cast<uint32_t>(std::cos(radians)))
                << degrees;
            ASSERT_EQ(std::bit_cast<uint32_t>(t.b), std::bit_cast<uint32_t>(std::sin(radians)))
                << degrees;
        }
        std::reverse(angles.begin(), angles.end());
    }
}
