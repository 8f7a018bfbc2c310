// The player's back and page requests, handed to the running screen.
#include "App/GameApp.h"
#include "View/UI/AbstractViewLayer.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"

namespace {
constexpr const char* kKeptBack = "keptBack";
} // namespace

AbstractViewLayer* GameApp::topScreen() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return nullptr;
    const auto& screens = scene->sortedChildren();
    for (auto it = screens.rbegin(); it != screens.rend(); ++it)
        if (auto* screen = dynamic_cast<AbstractViewLayer*>(*it)) return screen;
    return nullptr;
}

bool GameApp::inputHeld() {
    if (!engine::Director::instance().isEntryFinished()) return true;
    AbstractViewLayer* screen = topScreen();
    return screen && screen->holdsInput();
}

bool GameApp::answerBack() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return false;
    const auto& screens = scene->sortedChildren();
    for (auto it = screens.rbegin(); it != screens.rend(); ++it)
        if (auto* screen = dynamic_cast<AbstractViewLayer*>(*it); screen && screen->onBackKey())
            return true;
    return false;
}

engine::BackAnswer GameApp::applicationDidRequestBack() {
    auto& director = engine::Director::instance();
    if (director.isEntryFinished() && answerBack()) return engine::BackAnswer::Taken;
    if (!inputHeld() || !director.runningScene()) return engine::BackAnswer::Ignored;
    keepBack(director.runningScene());
    return engine::BackAnswer::Kept;
}

void GameApp::keepBack(engine::Scene* scene) {
    // On the scene, so a kept back goes with it when it is cleaned up; the
    // callback captures only the scene it runs on (and the application,
    // which outlives every scene).
    engine::Director::instance().scheduler().schedule(
        scene, kKeptBack, [this, scene](float) { onKeptBackFrame(scene); }, 0, false);
}

void GameApp::onKeptBackFrame(engine::Scene* scene) {
    auto& director = engine::Director::instance();
    engine::Scene* running = director.runningScene();
    if (running != scene) {
        // A transition started from this scene: the back waits on the next.
        director.scheduler().unschedule(scene, kKeptBack);
        if (running) keepBack(running);
        return;
    }
    if (inputHeld()) return;
    director.scheduler().unschedule(scene, kKeptBack);
    engine::logTag("input", "kept back %s", answerBack() ? "taken" : "ignored");
}

bool GameApp::applicationDidRequestPage(const engine::PageRequest& request) {
    if (!engine::Director::instance().isEntryFinished()) return false;
    AbstractViewLayer* screen = topScreen();
    return screen && screen->onPageRequest(request);
}
