#pragma once

#include "engine/node/Scene.h"

#include <string>

/// The screens the game has, by class name, each with its scene factory.
/// Navigation and the programs' --start find screens here.
class ScreenRegistry {
public:
    /// A new scene holding the named screen; nullptr for an unknown name or
    /// a screen whose build failed.
    static engine::RefPtr<engine::Scene> create(const std::string& name);
    static size_t count();
    static const char* nameAt(size_t index);
};
