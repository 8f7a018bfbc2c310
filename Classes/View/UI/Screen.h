#pragma once

#include "App/Session.h"
#include "engine/base/RefPtr.h"
#include "engine/node/Scene.h"

/// How every screen is built: `T` is handed the session, then its build step
/// runs. A screen class makes `Screen<T>` its friend and keeps its
/// constructor to itself.
template <class T> struct Screen {
    /// A built screen, or nullptr when its build fails.
    static engine::RefPtr<T> create(Session& session) {
        auto layer = engine::RefPtr<T>::adopt(new T());
        layer->setSession(session);
        if (!layer->init()) return nullptr;
        return layer;
    }
    /// A new scene holding one new screen (nullptr when it fails to build).
    static engine::RefPtr<engine::Scene> scene(Session& session) {
        auto layer = create(session);
        if (!layer) return nullptr;
        auto scene = engine::Scene::create();
        scene->addChild(layer);
        return scene;
    }
};
