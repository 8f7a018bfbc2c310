#pragma once

#include "engine/node/Scene.h"

#include <string>

class GameApp;

/// The one table of the game's screens, by class name. Navigation and the
/// programs' --start find screens here. A screen the game navigates to but
/// that is not built yet has an entry without a factory and names what
/// happens instead (its stand-in).
class ScreenRegistry {
public:
    /// What navigation does for a screen that is not built yet.
    enum class StandIn {
        None,    // the screen is built: no stand-in
        NewPlay, // a fresh harvest starts instead
        StayPut, // the current screen stays; a log line says so
    };
    struct Entry {
        const char* name;
        engine::RefPtr<engine::Scene> (*create)();
        StandIn standIn;
    };

    /// The entry named `name`, or nullptr when the table has none.
    static const Entry* find(const std::string& name);
    /// A new scene holding the named screen; nullptr for an unknown name, a
    /// screen not built yet or a screen whose build failed.
    static engine::RefPtr<engine::Scene> create(const std::string& name);
    /// The screens that can be built, in table order.
    static size_t count();
    static const char* nameAt(size_t index);
};
