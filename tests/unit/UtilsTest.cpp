/*
 * Checks how numbers get their thousands commas, how a picture's name gets its density mark, and
 * that a sprite is made from a cached frame when there is one. The first two run tables of cases
 * and print the input that fails. The last two change the engine's shared director, file root or
 * frame cache, so they reset or remove what they set.
 */
#include "Utils/Utils.h"

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SpriteFrame.h"

#include <climits>
#include <gtest/gtest.h>

// The first comma appears between 999 and 1000, and a minus sign does not count as a digit: -1500
// gives -1,500.
TEST(FormatWithCommas, GroupsThousands) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {1001, "1,001"},
        {23000, "23,000"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-1, "-1"},
        {-1500, "-1,500"},
        {INT_MAX, "2,147,483,647"},
        // The most negative int has no int magnitude; it must still print right.
        {INT_MIN, "-2,147,483,648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatWithCommas(c.value), c.text) << c.value;
}

TEST(ImageString, InsertsTheDensityMarkOnWideFramesAndWhereOnlyThatIsShipped) {
    auto& director = engine::Director::instance();
    auto& files = engine::FileUtils::instance();
    const std::string root = files.resourceRoot();
    files.setResourceRoot(KURI_RESOURCE_DIR);
    struct Case {
        float width;
        const char* name;
        const char* expected;
    } cases[] = {
        {640, "res/play/kuri/0.png", "res/play/kuri/0@2x.png"},
        {320, "res/help/0.jpg", "res/help/0@2x.jpg"},
        // Narrow: the plain picture where the tree has one, else the dense one.
        {240, "res/help/btn_close.png", "res/help/btn_close.png"},
        {240, "res/play/kuri/0.png", "res/play/kuri/0@2x.png"},
        {160, "res/top/bg.png", "res/top/bg@2x.png"},
        {240, "res/no/such.png", "res/no/such.png"},
        {NAN, "res/play/kuri/0.png", "res/play/kuri/0.png"},
        {640, "abc", "abc"},
    };
    // A NaN width gives res/play/kuri/0.png back as it stands, though 240 turns the same name into
    // the dense one. The name abc has no extension to put the mark before and stays whole.
    for (const auto& c : cases) {
        director.setView(engine::View::create("test", {c.width, 960}));
        EXPECT_EQ(imageString(c.name), c.expected) << c.width << " " << c.name;
    }
    director.setView(nullptr);
    files.setResourceRoot(root);
}

TEST(MakeSprite, PrefersACachedFrameOverAFile) {
    auto texture = engine::Texture::createSolid(40, 20, {255, 0, 0, 255});
    engine::SpriteFrameCache::instance().addSpriteFrame(
        engine::SpriteFrame::create(texture.get(), {0, 0, 10, 5}), "res/frame.png");
    auto sprite = makeSprite("res/frame.png");
    EXPECT_EQ(sprite->texture(), texture.get());
    // The size is the frame's 10 x 5, not the texture's 40 x 20, which shows that the cached frame
    // was used.
    EXPECT_EQ(sprite->contentSize(), engine::Size(10, 5));
    engine::SpriteFrameCache::instance().removeSpriteFrameByName("res/frame.png");
}
