/*
 * Maps screen names to the functions that build them, in one fixed table. Lookup by name and
 * walking by index both read that table, so adding a screen means adding one entry. Its order
 * matters only to code that walks it by index, as launch does for its fallback.
 */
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

#include <iterator>

namespace {

// In the order a screen is preferred as the first one when neither the
// splash screen nor a --start screen can be built.
constexpr ScreenRegistry::Entry kScreens[] = {
    {"SplashScene", &Screen<SplashScene>::scene},
    {"TopScene", &Screen<TopScene>::scene},
    {"HelpScene", &Screen<HelpScene>::scene},
    {"FallLayer", &Screen<FallLayer>::scene},
    {"Result0Scene", &Screen<Result0Scene>::scene},
    {"Result1Scene", &Screen<Result1Scene>::scene},
    {"Result2Scene", &Screen<Result2Scene>::scene},
    {"CollectionScene", &Screen<CollectionScene>::scene},
    {"UraCollectionScene", &Screen<UraCollectionScene>::scene},
};

} // namespace

// Compares the text exactly, including case. The pointer returned leads into the constant table,
// so it stays valid and must not be freed.
const ScreenRegistry::Entry* ScreenRegistry::find(const std::string& name) {
    for (const Entry& e : kScreens)
        if (name == e.name) return &e;
    return nullptr;
}

engine::RefPtr<engine::Scene> ScreenRegistry::create(const std::string& name, Session& session) {
    const Entry* e = find(name);
    // An unknown name and a failed build both come out as nullptr; a caller that must tell them
    // apart uses find first.
    return e ? e->create(session) : nullptr;
}

size_t ScreenRegistry::count() {
    return std::size(kScreens);
}

const char* ScreenRegistry::nameAt(size_t index) {
    // An index past the end gives an empty string, not nullptr, so the result can always be turned
    // into a std::string.
    return index < std::size(kScreens) ? kScreens[index].name : "";
}
