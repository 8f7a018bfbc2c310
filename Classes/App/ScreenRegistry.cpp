#include "App/ScreenRegistry.h"

#include "View/Collection/CollectionScene.h"
#include "View/Collection/UraCollectionScene.h"
#include "View/Help/HelpScene.h"
#include "View/Play/FallLayer.h"
#include "View/Result/Result0Scene.h"
#include "View/Result/Result1Scene.h"
#include "View/Result/Result2Scene.h"
#include "View/Top/SplashScene.h"
#include "View/Top/TopScene.h"

namespace {

using StandIn = ScreenRegistry::StandIn;

// In the order a screen is preferred as the first one when neither the
// splash screen nor a --start screen can be built. Each entry without a
// factory goes when its screen is built.
constexpr ScreenRegistry::Entry kScreens[] = {
    {"SplashScene", &SplashScene::scene, StandIn::None},
    {"TopScene", &TopScene::scene, StandIn::None},
    {"HelpScene", &HelpScene::scene, StandIn::None},
    {"FallLayer", &FallLayer::scene, StandIn::None},
    {"Result0Scene", &Result0Scene::scene, StandIn::None},
    {"Result1Scene", &Result1Scene::scene, StandIn::None},
    {"Result2Scene", &Result2Scene::scene, StandIn::None},
    {"CollectionScene", &CollectionScene::scene, StandIn::None},
    {"UraCollectionScene", &UraCollectionScene::scene, StandIn::None},
};

} // namespace

const ScreenRegistry::Entry* ScreenRegistry::find(const std::string& name) {
    for (const Entry& e : kScreens)
        if (name == e.name) return &e;
    return nullptr;
}

engine::RefPtr<engine::Scene> ScreenRegistry::create(const std::string& name) {
    const Entry* e = find(name);
    return e && e->create ? e->create() : nullptr;
}

size_t ScreenRegistry::count() {
    size_t n = 0;
    for (const Entry& e : kScreens)
        if (e.create) ++n;
    return n;
}

const char* ScreenRegistry::nameAt(size_t index) {
    for (const Entry& e : kScreens)
        if (e.create && index-- == 0) return e.name;
    return "";
}
