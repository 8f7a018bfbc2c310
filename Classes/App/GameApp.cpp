/*
 * Sets the game up at launch, picks its first scene, and afterwards replaces the running scene
 * whenever another screen is asked for. The named show methods go through openScreen, which looks
 * the name up in ScreenRegistry, builds the scene with the shared session_ and hands it to the
 * Director. Because each screen is built with that same session, whatever a screen must find there
 * has to be set before openScreen runs. Going to background or foreground pauses or resumes the
 * frame loop and the music, then tells the screens of the running scene.
 */
#include "App/GameApp.h"

#include "App/ScreenRegistry.h"
#include "Native/Native.h"
#include "Utils/Utils.h"
#include "View/UI/AbstractViewLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"

#include <optional>

namespace {
constexpr engine::Size kDesignSize{320, 480};
} // namespace

GameApp::GameApp() = default;

GameApp::~GameApp() = default;

GameApp* GameApp::getInstance() {
    // The cast is unchecked, so the process's one Application object must be a GameApp.
    return static_cast<GameApp*>(engine::Application::instance());
}

void GameApp::initGLContextAttrs() {
    setGLContextAttrs({8, 8, 8, 8, 24, 8});
}

bool GameApp::applicationDidFinishLaunching() {
    auto& director = engine::Director::instance();
    // A view that is already set is kept; one is created only when the Director has none.
    if (!director.view()) director.setView(engine::View::create("My Game"));
    director.setDesignResolution(kDesignSize);
    director.setContentScaleFactor(640.0f / 320.0f);
    auto& files = engine::FileUtils::instance();
    // With these folders searched, code can name a file bare, as the effect table does with
    // "click.mp3".
    for (const char* path : {"data", "fonts", "sound", "sound_play"})
        files.addSearchPath(path);
    // Every launch starts the count again at 20, so the first showMain after it stores 19.
    saveShouldNewsCount(20);
    loadSoundEffect();
    director.setDisplayStats(false);
    setAnimationInterval(1.0 / 60);

    // The first screen: the one asked for, else the splash screen, else the
    // first screen there is, else an empty stage.
    engine::RefPtr<engine::Scene> first;
    // A start screen that is unknown or fails to build is only logged, and first stays null so
    // that the usual choice below still runs.
    if (!startScreen_.empty()) {
        first = createScreen(startScreen_);
        if (!first) engine::log("no screen named %s; starting as usual", startScreen_.c_str());
    }
    if (!first) first = createScreen("SplashScene");
    // Stops at the first entry that builds, trying them in table order; it does nothing when a
    // scene is already there.
    for (size_t i = 0; !first && i < ScreenRegistry::count(); ++i)
        first = createScreen(ScreenRegistry::nameAt(i));
    if (!first) first = engine::Scene::create();
    director.runWithScene(first);
    return true;
}

namespace {
// The screens of the running scene, told of background and foreground.
template <class Hook> void forEachScreen(Hook hook) {
    // Only direct children of the running scene are looked at; a screen nested deeper is not told,
    // and without a running scene nothing happens.
    if (engine::Scene* scene = engine::Director::instance().runningScene())
        for (engine::Node* child : scene->children())
            if (auto* screen = dynamic_cast<AbstractViewLayer*>(child)) hook(*screen);
}
} // namespace

void GameApp::applicationDidEnterBackground() {
    // The frame loop and music stop before the screens hear of it, so their hooks run with both
    // already halted.
    engine::Director::instance().stopAnimation();
    engine::AudioEngine::instance().pauseBackgroundMusic();
    forEachScreen([](AbstractViewLayer& s) { s.applicationDidEnterBackground(); });
}

void GameApp::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    engine::AudioEngine::instance().resumeBackgroundMusic();
    // The screens are told before the interstitial is requested, with the frame loop and music
    // already going again.
    forEachScreen([](AbstractViewLayer& s) { s.applicationWillEnterForeground(); });
    Native::adsInterstitial();
}

// --- navigation ---------------------------------------------------------------

engine::RefPtr<engine::Scene> GameApp::createScreen(const std::string& name) {
    return ScreenRegistry::create(name, session_);
}

void GameApp::transitionSceneFlip(engine::RefPtr<engine::Scene> scene) {
    engine::Director::instance().replaceScene(std::move(scene), engine::TransitionKind::Flip);
}

bool GameApp::openScreen(const std::string& name, engine::TransitionKind via) {
    // Looking the entry up first, rather than calling createScreen, keeps an unknown name apart
    // from a failed build, since createScreen answers nullptr for both.
    const ScreenRegistry::Entry* entry = ScreenRegistry::find(name);
    if (!entry) {
        engine::log("no screen named %s", name.c_str());
        return false;
    }
    // Behind a transition the new screen is not seen for a quarter of a
    // second: its pictures decode off the frame-loop thread meanwhile, so
    // the frame that builds it stays short.
    std::optional<engine::TextureCache::BackgroundLoads> pictures;
    // The optional keeps background loading on only while the scene is built; without a transition
    // the new screen is seen at once, so it is never switched on.
    if (via != engine::TransitionKind::None) pictures.emplace();
    auto scene = entry->create(session_);
    // Ended here, before the result is checked, so that it does not reach into the failure path or
    // the scene change.
    pictures.reset();
    // The running scene has not been touched yet, so a failed build leaves the player where they
    // were.
    if (!scene) {
        engine::log("screen %s failed to build", name.c_str());
        return false;
    }
    engine::Director::instance().replaceScene(std::move(scene), via);
    return true;
}

void GameApp::showMain() {
    int n = getShouldNewsCount();
    // The stored count runs from 20 down to 1 and round again: 20 becomes 19, 2 becomes 1, and 1
    // would become 0 and so goes back to 20. A count that was never stored reads as 0 and also
    // becomes 20.
    if (n < 1) {
        n = 20;
    } else if (--n < 1) {
        n = 20;
    }
    saveShouldNewsCount(n);
    openScreen("TopScene", engine::TransitionKind::Flip);
}

void GameApp::showFall() {
    // Cleared before the screen is built, because the build receives session_. The old tally is
    // gone even if the screen then fails to open.
    session_.monthResultData = MonthResultData();
    openScreen("FallLayer", engine::TransitionKind::Flip);
}

void GameApp::showResult() {
    openScreen("Result0Scene", engine::TransitionKind::Flip);
}

void GameApp::showResultSecne(int n) {
    openScreen(n == 1 ? "Result1Scene" : "Result2Scene", engine::TransitionKind::Fade);
}

void GameApp::showCollection() {
    openScreen("CollectionScene", engine::TransitionKind::Flip);
}

void GameApp::showUraCollection() {
    openScreen("UraCollectionScene", engine::TransitionKind::Flip);
}

void GameApp::showHelp() {
    openScreen("HelpScene", engine::TransitionKind::Flip);
}

// --- analytics ------------------------------------------------------------------

void GameApp::sendTrackPageview(const std::string& name) {
    Native::gaSetupAppview(name);
}

void GameApp::sendTrackEvent(const std::string& category, const std::string& action,
                             const std::string& label) {
    Native::gaSetupEvent(category, action, label);
}
