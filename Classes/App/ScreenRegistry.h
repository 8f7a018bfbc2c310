#pragma once

#include "App/Session.h"
#include "engine/node/Scene.h"

#include <string>

/// The one table of the game's screens, by class name. Navigation and the
/// programs' --start find screens here; each is built with the session it
/// is handed.
class ScreenRegistry {
public:
    struct Entry {
        const char* name;
        engine::RefPtr<engine::Scene> (*create)(Session& session);
    };

    /// The entry named `name`, or nullptr when the table has none.
    static const Entry* find(const std::string& name);
    /// A new scene holding the named screen built with `session`; nullptr
    /// for an unknown name or a screen whose build failed.
    static engine::RefPtr<engine::Scene> create(const std::string& name, Session& session);
    /// The screens, in table order.
    static size_t count();
    static const char* nameAt(size_t index);
};
