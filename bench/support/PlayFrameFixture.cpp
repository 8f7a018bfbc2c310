/*
 * Brings up the real play screen under a fixed clock, a seeded random source and in-memory
 * settings, then keeps it repeating the same frame. open() has to return true before frame() or
 * flyingBody() is called, because both go through play_. Each frame() holds the day and lifts low
 * bodies, then runs one main loop, whose draw list quads() counts.
 */
#include "support/PlayFrameFixture.h"

#include "App/GameApp.h"
#include "View/Play/FallLayer.h"
#include "View/Play/PhysicsSprite.h"
#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/backends/sdl/TtfRasterizer.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/settings/SettingsStore.h"

#include <ctime>

/// The benchmark's way past the play screen's const accessors: it flings
/// chestnuts and holds the calendar mid-day.
struct FallLayerTestPeer {
    static KuriSprite* chestnut(FallLayer* play, size_t index) {
        return play->arrKuris_.at(index).get();
    }
    static void holdDay(FallLayer* play, int dayFrames) { play->model_->holdDay(dayFrames); }
    /// Flings chestnut `index`, made ripe, at `angle` as a lifted touch would.
    static void fling(FallLayer* play, size_t index, double angle) {
        PlayModel& model = *play->model_;
        model.kuri(index).stage = 2;
        model.fling(index, angle);
        KuriSprite* kuri = chestnut(play, index);
        kuri->createPsp();
        kuri->move();
    }
};

namespace kuri::bench {
namespace {

using Peer = FallLayerTestPeer;

// Null when no scene runs, the scene is empty, or its first child is not a FallLayer; later
// children are not looked at.
FallLayer* runningPlay() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    return scene && !scene->children().empty() ? dynamic_cast<FallLayer*>(scene->children()[0])
                                               : nullptr;
}

} // namespace

PlayFrameFixture::PlayFrameFixture() = default;

PlayFrameFixture::~PlayFrameFixture() {
    // The director is reset while the app still exists; the rasteriser and decoder are uninstalled
    // after both.
    engine::Director::instance().reset();
    app_.reset();
    engine::sdl::TtfRasterizer::uninstall();
    engine::sdl::SdlImageDecoder::uninstall();
    engine::Clock::setSource({});
    engine::Random::useSystem();
}

bool PlayFrameFixture::open(const char* resources) {
    engine::setLogEcho(false);
    engine::SettingsStore::shared().openInMemory();
    auto& director = engine::Director::instance();
    director.reset();
    engine::FileUtils::instance().setResourceRoot(resources);
    engine::FileUtils::instance().clearSearchPaths();
    engine::sdl::SdlImageDecoder::install();
    engine::sdl::TtfRasterizer::install();
    engine::Random::seed(11);
    std::time_t start = 1806580800; // a day in the middle of a month
    // Every read gives the same second, so a run does not depend on today's date.
    engine::Clock::setSource([start] { return start; });

    app_ = std::make_unique<GameApp>();
    app_->saveInitPlay();
    app_->setStartScreen("FallLayer");
    app_->applicationDidFinishLaunching();
    play_ = runningPlay();
    // play_ is borrowed, not owned. On failure app_ stays set, and the destructor still undoes the
    // installs.
    if (!play_) return false;
    // The opening, then the eight chestnuts; the first three are flung.
    for (int i = 0; i < 252 + 8 * 30; ++i)
        director.mainLoop();
    for (int i = 0; i < kFlying; ++i)
        Peer::fling(play_, static_cast<size_t>(i), 90);
    // Warm up: every container reaches its steady size.
    for (int i = 0; i < 600; ++i)
        frame();
    return true;
}

void PlayFrameFixture::frame() {
    Peer::holdDay(play_, 5);
    for (int i = 0; i < kFlying; ++i) {
        b2Body* body = flyingBody(i);
        // A body below height 2 restarts at rest from 7 with its x kept, so (3, 1.9) becomes (3,
        // 7). This comes before the main loop because Box2D does not allow SetTransform during a
        // world step.
        if (body->GetPosition().y < 2) {
            body->SetTransform(b2Vec2(body->GetPosition().x, 7), 0);
            body->SetLinearVelocity(b2Vec2(0, 0));
        }
    }
    engine::Director::instance().mainLoop();
}

b2Body* PlayFrameFixture::flyingBody(int i) const {
    return Peer::chestnut(play_, static_cast<size_t>(i))->physicsSprite->getBody();
}

size_t PlayFrameFixture::quads() const {
    return engine::Director::instance().drawList().size();
}

} // namespace kuri::bench
