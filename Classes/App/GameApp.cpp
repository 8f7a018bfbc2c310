#include "App/GameApp.h"

#include "App/ScreenRegistry.h"
#include "Native/Native.h"
#include "Utils/Utils.h"
#include "View/Play/FallLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/Log.h"

namespace {
constexpr engine::Size kDesignSize{320, 480};
} // namespace

GameApp::GameApp() : monthResultData(std::make_unique<MonthResultData>()) {}

GameApp::~GameApp() = default;

GameApp* GameApp::getInstance() {
    return static_cast<GameApp*>(engine::Application::instance());
}

void GameApp::initGLContextAttrs() {
    setGLContextAttrs({8, 8, 8, 8, 24, 8});
}

bool GameApp::applicationDidFinishLaunching() {
    auto& director = engine::Director::instance();
    if (!director.view()) director.setView(engine::View::create("My Game"));
    director.setDesignResolution(kDesignSize);
    director.setContentScaleFactor(640.0f / 320.0f);
    auto& files = engine::FileUtils::instance();
    for (const char* path : {"data", "fonts", "sound", "sound_play"})
        files.addSearchPath(path);
    saveShouldNewsCount(20);
    loadSoundEffect();
    director.setDisplayStats(false);
    setAnimationInterval(1.0 / 60);

    // The first screen: the one asked for, else the splash screen, else the
    // first screen there is, else an empty stage.
    engine::RefPtr<engine::Scene> first;
    if (!startScreen_.empty()) {
        first = createScreen(startScreen_);
        if (!first) engine::log("no screen named %s; starting as usual", startScreen_.c_str());
    }
    if (!first) first = createScreen("SplashScene");
    for (size_t i = 0; !first && i < ScreenRegistry::count(); ++i)
        first = createScreen(ScreenRegistry::nameAt(i));
    if (!first) first = engine::Scene::create();
    director.runWithScene(first);
    return true;
}

void GameApp::applicationDidEnterBackground() {
    auto& director = engine::Director::instance();
    director.stopAnimation();
    engine::AudioEngine::instance().pauseBackgroundMusic();
    if (engine::Scene* scene = director.runningScene())
        for (engine::Node* child : scene->children())
            if (auto* play = dynamic_cast<FallLayer*>(child)) play->applicationDidEnterBackground();
}

void GameApp::applicationWillEnterForeground() {
    auto& director = engine::Director::instance();
    director.startAnimation();
    engine::AudioEngine::instance().resumeBackgroundMusic();
    if (engine::Scene* scene = director.runningScene())
        for (engine::Node* child : scene->children())
            if (auto* play = dynamic_cast<FallLayer*>(child))
                play->applicationWillEnterForeground();
    Native::adsInterstitial();
}

// --- navigation ---------------------------------------------------------------

engine::RefPtr<engine::Scene> GameApp::createScreen(const std::string& name) {
    return ScreenRegistry::create(name);
}

void GameApp::transitionSceneFlip(engine::RefPtr<engine::Scene> scene) {
    engine::Director::instance().replaceScene(std::move(scene), engine::TransitionKind::Flip);
}

void GameApp::showMain() {
    int n = getShouldNewsCount();
    if (n < 1) {
        n = 20;
    } else if (--n < 1) {
        n = 20;
    }
    saveShouldNewsCount(n);
    if (auto scene = createScreen("TopScene")) {
        transitionSceneFlip(scene);
    } else {
        // Without a title screen the game goes straight to another harvest.
        showFall();
    }
}

void GameApp::showFall() {
    monthResultData = std::make_unique<MonthResultData>();
    if (auto scene = createScreen("FallLayer"))
        transitionSceneFlip(scene);
    else
        engine::log("showFall: there is no play screen");
}

void GameApp::showResult() {
    if (auto scene = createScreen("Result0Scene"))
        transitionSceneFlip(scene);
    else
        showFall(); // without result screens, the next harvest starts
}

void GameApp::showResultSecne(int n) {
    if (auto scene = createScreen(n == 1 ? "Result1Scene" : "Result2Scene"))
        transitScene(scene);
    else
        engine::log("showResultSecne: there is no result screen %d", n == 1 ? 1 : 2);
}

void GameApp::showCollection() {
    if (auto scene = createScreen("CollectionScene"))
        transitionSceneFlip(scene);
    else
        engine::log("showCollection: there is no collection screen");
}

void GameApp::showUraCollection() {
    if (auto scene = createScreen("UraCollectionScene"))
        transitionSceneFlip(scene);
    else
        engine::log("showUraCollection: there is no hidden collection screen");
}

void GameApp::showHelp() {
    if (auto scene = createScreen("HelpScene"))
        transitionSceneFlip(scene);
    else
        engine::log("showHelp: there is no help screen");
}

// --- analytics ------------------------------------------------------------------

void GameApp::sendTrackPageview(const std::string& name) {
    Native::gaSetupAppview(name);
}

void GameApp::sendTrackEvent(const std::string& category, const std::string& action,
                             const std::string& label) {
    Native::gaSetupEvent(category, action, label);
}
