#pragma once

#include "View/UI/Screen.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"

/// The first screen of every run: one picture, and a fade into the title
/// screen almost at once. A plain layer: no banner, no analytics.
class SplashScene : public engine::Layer {
public:
    friend struct Screen<SplashScene>;
    /// Takes the splash picture out of the texture cache.
    ~SplashScene() override;
    const char* typeName() const override { return "SplashScene"; }

    /// The picture, centred on the visible area.
    bool init();
    /// 0.05 s on stage, then gotoGame().
    void onEnterTransitionDidFinish() override;
    /// Fades to a new title screen, without the title's countdown.
    void gotoGame();
    /// The session the title screen is handed.
    void setSession(Session& session) { session_ = &session; }

protected:
    SplashScene() = default;

private:
    Session* session_ = nullptr;
};
