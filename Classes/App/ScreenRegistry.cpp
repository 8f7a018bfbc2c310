#include "App/ScreenRegistry.h"

#include "View/Play/FallLayer.h"

namespace {

struct Entry {
    const char* name;
    engine::RefPtr<engine::Scene> (*create)();
};

// In the order a new screen is preferred as the first one when neither the
// splash screen nor a --start screen is there.
constexpr Entry kScreens[] = {
    {"FallLayer", &FallLayer::scene},
};

} // namespace

engine::RefPtr<engine::Scene> ScreenRegistry::create(const std::string& name) {
    for (const Entry& e : kScreens)
        if (e.create && name == e.name) return e.create();
    return nullptr;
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
