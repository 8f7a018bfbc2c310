/*
 * Checks how a play begins: the timed opening, the how-to overlay of a first play, the scenery and
 * basket walls, and the loading of sound effects. The opening runs for a fixed number of frames,
 * after which the clocks and the pause button appear and the tree fills one spot at a time. Basket
 * size, date and settings are put in place before a play is shown, and the tests then read the
 * outcome from the node tree, the physics world and the recorded sounds. To try several setups, a
 * test launches once and calls showFall() for each further play.
 */
#include "FallLayerFixture.h"
#include "engine/audio/AudioDevice.h"
#include "engine/settings/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

using FallLayerOpening = FallLayerFixture;

/// The first direct child of `parent` showing `picture` (an @2x path).
engine::Sprite* childShowing(engine::Node* parent, const std::string& picture) {
    // Looks at direct children only and skips nodes that are not sprites or have no texture. Gives
    // null when no child matches, which callers have to check before using the result.
    for (engine::Node* child : parent->children())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
            if (sprite->texture() && sprite->texture()->path() == picture) return sprite;
    return nullptr;
}

// Null until the opening is over, which the first test uses to tell when the button appears.
engine::MenuItem* pauseButton(FallLayer* play) {
    return named<engine::MenuItem>(play, "pauseButton");
}

} // namespace

TEST_F(FallLayerOpening, TakesFourPointTwoSecondsThenFillsTheSpotsHalfASecondApart) {
    FallLayer* play = launch();
    EXPECT_EQ(label(play, "fukidashiLabel")->string(), "2,000");
    EXPECT_EQ(label(play, "fukidashiLabel")->position(), engine::Vec2(150, 120 - 80));

    std::vector<int64_t> added;
    bool clocksBeforePlay = false, pauseBeforePlay = false;
    // The eighth chestnut is due 210 frames after the opening and the loop runs 300, so a ninth
    // one would be noticed.
    for (int i = 0; i < kOpeningFrames + 8 * 30 + 60; ++i) {
        size_t before = play->chestnutCount();
        // Sampled before each step, so the last look is at the state just before the frame that
        // ends the opening.
        if (frame() < kOpeningFrames) {
            clocksBeforePlay |= play->isScheduled("nextFrame") || play->isScheduled("onTimer");
            pauseBeforePlay |= pauseButton(play) != nullptr;
        }
        frames(1);
        if (play->chestnutCount() != before) added.push_back(frame());
    }
    std::vector<int64_t> expected;
    // Counted from the end of the opening, the chestnuts come at 0, 30, 60 and so on up to 210.
    for (int k = 0; k < 8; ++k)
        expected.push_back(kOpeningFrames + 30 * k);
    EXPECT_EQ(added, expected);
    EXPECT_FALSE(clocksBeforePlay);
    EXPECT_FALSE(pauseBeforePlay);
    EXPECT_TRUE(play->isScheduled("nextFrame"));
    EXPECT_TRUE(play->isScheduled("onTimer"));
    ASSERT_NE(pauseButton(play), nullptr);
    auto* menu = dynamic_cast<engine::Menu*>(pauseButton(play)->parent());
    ASSERT_NE(menu, nullptr);
    // Asks the menu itself which item lies at the point, so the button's place and touch area are
    // checked along with its existence.
    EXPECT_EQ(menu->itemAt({25, 72}), pauseButton(play)) << "a tap at (25, 72) reaches it";
    EXPECT_EQ(label(play, "fukidashiLabel")->position(), engine::Vec2(150, 120 - 60));

    // The old man's voice 0.4 s into his 0.8 s rise, the balloon at its end,
    // then one effect per chestnut put on the tree.
    std::vector<std::pair<int64_t, int>> heard, want{{60 + 24, 0}, {60 + 48, 1}};
    for (int64_t f : expected)
        want.push_back({f, 16});
    for (const Sound& s : playSounds())
        heard.push_back({s.frame, s.id});
    EXPECT_EQ(heard, want);

    // Each spot got one chestnut, placed 35 across and up from the spot.
    std::set<std::pair<int, int>> spots, want8{{194, 320}, {44, 342},  {114, 338}, {254, 293},
                                               {10, 273},  {113, 264}, {210, 214}, {12, 214}};
    for (KuriSprite* kuri : chestnuts(play)) {
        spots.insert({static_cast<int>(kuri->state().basePos.x) - 35,
                      static_cast<int>(kuri->state().basePos.y) - 35});
        EXPECT_EQ(kuri->batchNode->parent(), play);
        EXPECT_EQ(kuri->batchNode->localZOrder(), 1);
        EXPECT_EQ(kuri->batchNode->tag(), 1);
        EXPECT_EQ(kuri->treeSprite->localZOrder(), 2);
    }
    EXPECT_EQ(spots, want8);
    EXPECT_EQ(play->model()->freeSpotCount(), 0u);
}

TEST_F(FallLayerOpening, FirstPlayWaitsForTheHowToOk) {
    // Has to be set before launch(), since the overlay is already up when the launch returns.
    engine::SettingsStore::shared().setBool("init_play", false);
    FallLayer* play = launch();
    ASSERT_NE(sprite(play, "howtoSprite"), nullptr);
    EXPECT_TRUE(app->getInitPlay()) << "stored as soon as the overlay shows";
    EXPECT_EQ(label(play, "monthLabel"), nullptr);
    EXPECT_EQ(sprite(play, "oyajiSprite"), nullptr);
    // Longer than the whole 4.2 s opening, so an empty tree shows that the opening has not
    // started.
    frames(400);
    EXPECT_EQ(play->chestnutCount(), 0u);

    tap({160, 295});
    // The opening is timed from the tap, not from the launch, so the frame of the tap is the new
    // zero.
    int64_t ok = frame();
    EXPECT_EQ(sprite(play, "howtoSprite"), nullptr);
    ASSERT_NE(label(play, "monthLabel"), nullptr);
    EXPECT_EQ(label(play, "monthLabel")->string(), "3");
    while (play->chestnutCount() == 0 && frame() < ok + 400)
        frames(1);
    EXPECT_EQ(frame(), ok + kOpeningFrames);

    // The next play starts without the overlay.
    app->showFall();
    frames(1);
    FallLayer* next = layer();
    ASSERT_NE(next, play);
    EXPECT_EQ(sprite(next, "howtoSprite"), nullptr);
    EXPECT_NE(label(next, "monthLabel"), nullptr);
}

TEST_F(FallLayerOpening, BasketDecidesPicturesAndWalls) {
    struct Case {
        bool large;
        const char* date;
        const char* basket;
        const char* oyaji;
        // Horizontal centres of the two walls and their lean in radians. The normal basket's walls
        // lean about 2.4 degrees and stand 2.42 apart; the large basket's are upright and 3.29
        // apart.
        float left, right, lean;
    } cases[] = {
        {false, "res/play/bg_date@2x.png", "res/play/basket@2x.png", "res/play/oyaji_0@2x.png",
         1.63f, 4.05f, 0.041380282f},
        {true, "res/play/bg_date_large@2x.png", "res/play/basket_large@2x.png",
         "res/play/oyaji_ver_2/oyaji_0@2x.png", 1.2f, 4.49f, 0},
    };
    launch();
    for (const auto& c : cases) {
        // The flag must be set before showFall(), because pictures and walls are chosen while the
        // play is built.
        app->session().isLargeBasket = c.large;
        app->showFall();
        frames(1);
        FallLayer* play = layer();
        SCOPED_TRACE(c.large ? "large" : "normal");
        engine::Sprite* date = childShowing(play, c.date);
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(date->position().x, 160);
        EXPECT_FLOAT_EQ(date->boundingBox().maxY(), 470);
        engine::Sprite* basket = childShowing(play, c.basket);
        ASSERT_NE(basket, nullptr);
        EXPECT_EQ(basket->position(), engine::Vec2(163, 47));
        EXPECT_EQ(pictureOf(sprite(play, "oyajiSprite")), c.oyaji);

        b2World* physics = world(play);
        EXPECT_EQ(physics->GetGravity(), b2Vec2(0, -23));
        EXPECT_FALSE(physics->GetAllowSleeping());
        EXPECT_TRUE(physics->GetContinuousPhysics());
        // Both walls are fixtures of one static body, and no chestnut has been thrown yet, so
        // nothing else is in the world.
        ASSERT_EQ(physics->GetBodyCount(), 1);
        b2Body* walls = physics->GetBodyList();
        EXPECT_EQ(walls->GetType(), b2_staticBody);
        EXPECT_EQ(walls->GetPosition(), b2Vec2(0, 0));
        struct Box {
            float x, y, angle, halfHeight;
        };
        std::vector<Box> boxes;
        for (b2Fixture* f = walls->GetFixtureList(); f; f = f->GetNext()) {
            // The cast is unchecked and relies on the walls being polygon shapes.
            auto* shape = static_cast<b2PolygonShape*>(f->GetShape());
            ASSERT_EQ(shape->m_count, 4);
            // Box2D lists a box's corners anticlockwise from its lower left before turning it. The
            // edge from corner 0 to 1 therefore gives the width and the angle, and the edge from 1
            // to 2 the height.
            b2Vec2 bottom = shape->m_vertices[1] - shape->m_vertices[0];
            b2Vec2 side = shape->m_vertices[2] - shape->m_vertices[1];
            EXPECT_NEAR(bottom.Length(), 0.02f, 1e-5);
            boxes.push_back({shape->m_centroid.x, shape->m_centroid.y,
                             std::atan2(bottom.y, bottom.x), side.Length() / 2});
        }
        ASSERT_EQ(boxes.size(), 2u);
        // Box2D puts the newest fixture at the head of its list, so the boxes are sorted from left
        // to right rather than taken in creation order.
        std::sort(boxes.begin(), boxes.end(), [](auto& a, auto& b) { return a.x < b.x; });
        EXPECT_NEAR(boxes[0].x, c.left, 1e-5);
        EXPECT_NEAR(boxes[1].x, c.right, 1e-5);
        for (const Box& b : boxes) {
            // A centre at 0.95 with a half height of 0.9 means the walls reach from about 0.05 up
            // to 1.85.
            EXPECT_NEAR(b.y, 0.95f, 1e-5);
            EXPECT_NEAR(b.halfHeight, 0.9f, 1e-5);
        }
        // Leaning outward at the top: the left wall turned anticlockwise.
        EXPECT_NEAR(boxes[0].angle, c.lean, 1e-4);
        EXPECT_NEAR(boxes[1].angle, -c.lean, 1e-4);
    }
}

TEST_F(FallLayerOpening, BackgroundShowsTheSeasonOfTheStartMonth) {
    struct Case {
        int month;
        const char* picture;
    } cases[] = {
        {1, "res/play/bg/3@2x.jpg"}, {2, "res/play/bg/3@2x.jpg"},  {3, "res/play/bg/0@2x.jpg"},
        {5, "res/play/bg/0@2x.jpg"}, {6, "res/play/bg/1@2x.jpg"},  {8, "res/play/bg/1@2x.jpg"},
        {9, "res/play/bg/2@2x.jpg"}, {11, "res/play/bg/2@2x.jpg"}, {12, "res/play/bg/3@2x.jpg"}};
    launch();
    for (const auto& c : cases) {
        // Day 28 exists in every month and is not the first, so the check on tm_mday shows that a
        // play begins on day 1 whatever the date is.
        setDate(2027, c.month, 28);
        app->showFall();
        frames(1);
        FallLayer* play = layer();
        EXPECT_EQ(play->month(), c.month);
        EXPECT_EQ(pictureOf(sprite(play, "background")), c.picture) << c.month;
        EXPECT_EQ(label(play, "monthLabel")->string(), std::to_string(c.month));
        EXPECT_EQ(play->model()->gameDate().tm_mday, 1);
    }
}

namespace {

/// An audio device that remembers what it was asked to do.
class RecordingAudio : public engine::AudioDevice {
public:
    // Loading and playing report success, so the engine carries on as with a working device while
    // the calls are kept in order.
    const char* name() const override { return "recording"; }
    bool load(const std::string& path) override {
        loads.push_back(path);
        return true;
    }
    void unload(const std::string& path) override { unloads.push_back(path); }
    bool play(const std::string& path, const engine::EffectParams& p) override {
        plays.push_back(path);
        params.push_back(p);
        return true;
    }
    void stopAll() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    std::vector<std::string> loads, unloads, plays;
    std::vector<engine::EffectParams> params;
};

} // namespace

TEST_F(FallLayerOpening, EffectsAreLoadedForOnePlayAndFollowTheSwitch) {
    auto device = std::make_unique<RecordingAudio>();
    // The engine takes ownership of the device, so this plain pointer is valid only while that
    // device stays installed.
    RecordingAudio* audio = device.get();
    // Installed before the launch, because the effects are loaded while the play is being set up.
    engine::AudioEngine::instance().setDevice(std::move(device));
    FallLayer* play = launchAndPlay();
    std::vector<std::string> effects;
    // Files 0 to 18, nineteen in all. Comparing whole vectors also fixes the order and rules out
    // loading a file twice.
    for (int id = 0; id <= 18; ++id)
        effects.push_back(std::string(KURI_RESOURCE_DIR) + "/sound_play/" + std::to_string(id) +
                          ".mp3");
    EXPECT_EQ(audio->loads, effects);
    // Without this the loop below would pass with nothing to look at.
    ASSERT_FALSE(audio->params.empty());
    for (const auto& p : audio->params) {
        EXPECT_FALSE(p.loop);
        EXPECT_EQ(p.pitch, 1);
        EXPECT_EQ(p.pan, 0);
        EXPECT_EQ(p.gain, 1);
    }
    // The play ends with no money: its effects are unloaded with it.
    while (layer() == play)
        frames(1);
    EXPECT_EQ(audio->unloads, effects);
    // The results follow; a new play from there plays by the switch.
    app->showFall();
    frames(1);
    ASSERT_NE(layer(), nullptr);

    // Each call flips the switch, so the first turns the effects off and the second turns them on
    // again.
    app->saveSeEnable(); // off
    audio->plays.clear();
    // Runs past both ends of the loaded range 0 to 18, so ids without a file must stay silent as
    // well.
    for (int id = -1; id <= 20; ++id)
        layer()->playSoundEffect(static_cast<PlaySound>(id));
    EXPECT_TRUE(audio->plays.empty());
    app->saveSeEnable(); // on again, heard at once
    layer()->playSoundEffect(PlaySound::FlingLow);
    EXPECT_EQ(audio->plays.size(), 1u);
}
