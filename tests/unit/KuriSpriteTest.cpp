/*
 * Checks that the picture and sprites of a chestnut follow its model. Each test changes the model
 * first and then tells the view to catch up, through showPicture, move or restart, because the
 * view reads the test's own model object. The pictures come from the built resources, and the
 * fixture fixes scale, random seed and model flags so that the expected file names are exact.
 */
#include "View/Play/KuriSprite.h"

#include "GameFixture.h"
#include "View/Play/PhysicsSprite.h"
#include "engine/platform/Random.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

namespace {

/// The view of one chestnut hanging at (150, 300), its pictures from the
/// built resources; the chestnut's rules are the model's (tests/model).
class KuriSpriteTest : public GameFixture {
protected:
    // The base SetUp clears the view, so the view and scale are set after it. The flags are
    // cleared after born, which may draw them at random, and before create, which picks the first
    // picture from the model.
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(haveResources()) << "resource pack not built: the build makes it";
        engine::Director::instance().setView(engine::View::create("test", {640, 960}));
        engine::Director::instance().setContentScaleFactor(2);
        engine::Random::seed(3);
        model.born(&engine::Random::next);
        model.isDummy = model.isRare = model.isSilver = false;
        kuri = KuriSprite::create(model);
    }
    // The random source and the texture cache are shared by the whole process, so both are put
    // back for the next test.
    void TearDown() override {
        GameFixture::TearDown();
        engine::Random::useSystem();
        engine::TextureCache::instance().removeAllTextures();
    }
    std::string picture() const { return kuri->batchNode->texture()->path(); }

    // Members are destroyed in reverse order: the view goes before the model it reads, and the
    // model before the world that holds its body.
    b2World world{b2Vec2(0, PlayRules::kGravity)};
    Kuri model{{150, 300}, true};
    engine::RefPtr<KuriSprite> kuri;
};

} // namespace

TEST_F(KuriSpriteTest, ThePictureFollowsTheStage) {
    EXPECT_EQ(picture(), "res/play/kuri/0@2x.png");
    // Calling the end of the growth step by hand moves the model from stage 0 to 1 without
    // stepping frames.
    kuri->endScale(kuri->treeSprite, nullptr);
    ASSERT_EQ(model.stage, 1);
    EXPECT_EQ(picture(), "res/play/kuri/1@2x.png");
    // Rare wins when silver is set too, stage 3 has one picture even for a rare chestnut, and a
    // dummy takes its picture from its own folder.
    struct Case {
        int stage;
        bool rare, silver, dummy;
        const char* picture;
    } cases[] = {
        {2, false, false, false, "res/play/kuri/2_normal@2x.png"},
        {2, false, true, false, "res/play/kuri/2_silver@2x.png"},
        {2, true, true, false, "res/play/kuri/2_rare@2x.png"},
        {3, true, false, false, "res/play/kuri/3@2x.png"},
        {0, false, false, true, "res/play/dummy/0@2x.png"},
    };
    for (const auto& c : cases) {
        model.stage = c.stage;
        model.isRare = c.rare;
        model.isSilver = c.silver;
        model.isDummy = c.dummy;
        model.dummyPicture = 0;
        kuri->showPicture();
        EXPECT_EQ(picture(), c.picture);
        // A batch node draws its children with a single texture, so the sprite and the batch must
        // switch together.
        EXPECT_EQ(kuri->treeSprite->texture(), kuri->batchNode->texture());
    }
}

TEST_F(KuriSpriteTest, AFlungChestnutShowsItsBodyUntilItIsReborn) {
    EXPECT_EQ(kuri->treeSprite->position(), model.hangPoint());
    model.stage = 2;
    // The body has to exist before createPsp, which builds the sprite that follows it.
    model.createBody(world);
    ASSERT_TRUE(model.move(45));
    kuri->createPsp();
    kuri->move();
    ASSERT_NE(kuri->physicsSprite, nullptr);
    EXPECT_EQ(kuri->physicsSprite->getBody(), model.body);
    EXPECT_TRUE(kuri->physicsSprite->isVisible());
    EXPECT_FALSE(kuri->treeSprite->isVisible());

    // The model restarts before the view, so the view returns to the model's current hang point.
    // The physics sprite must be gone, as it was tied to the body of the flung chestnut.
    model.restart(world, true, &engine::Random::next);
    kuri->restart();
    EXPECT_EQ(kuri->physicsSprite, nullptr);
    EXPECT_TRUE(kuri->batchNode->children().empty());
    EXPECT_TRUE(kuri->treeSprite->isVisible());
    EXPECT_EQ(kuri->treeSprite->position(), model.hangPoint());
}
