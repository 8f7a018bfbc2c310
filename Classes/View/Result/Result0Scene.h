#pragma once

#include "View/Result/AbstractResultLayer.h"
#include "View/UI/Screen.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"

#include <string>

/// The first result screen. Building it decides the collection entry the
/// play has earned and records it (the session's collectionId and the stored
/// count). It then shakes a closed shell, splits it on the entry's
/// chestnut (with a white flash for any entry but 0), bounces in the name
/// plate, drops the chestnut and hands over to the price screen: 3.6 s
/// after its entry transition, 3.8 s with the flash.
class Result0Scene : public AbstractResultLayer {
public:
    friend struct Screen<Result0Scene>;
    /// Shakes before the shell splits.
    static constexpr int kShakes = 6;
    /// Each shake step, seconds.
    static constexpr float kShakeSeconds = 0.1f;
    /// The plate's bounce derives from this: 0.3/1.5, 0.3/2, 0.3/2.
    static constexpr float kBounceSeconds = 0.3f;

    const char* typeName() const override { return "Result0Scene"; }

    /// The base build, then the earned entry is chosen and recorded.
    bool init() override;
    /// The common layout, then the shells and the hidden name plate.
    void onEnter() override;
    /// The base (the banner), then the shaking starts 0.1 s later.
    void onEnterTransitionDidFinish() override;

private:
    Result0Scene() = default;

    /// 0.1 s after the screen has entered, the shake begins.
    void startShake();
    /// The shake: the shells down, then up, every 0.1 s, kShakes times each
    /// way but the last; then openShells.
    void _pre_open_up();
    void _pre_open_down();
    /// After the shake: the flash and the split, or the split alone.
    void openShells();
    void _split();
    void didPreOpen();
    void bounce1AnimationStopped();
    void bounce2AnimationStopped();
    void bounceShowStopped();
    void fallKuri();
    void didFallKuri();

    /// Moves both shells by `dy` (frame y, downward) at once.
    void shakeShells(float dy);
    /// Scales the plate to `scale` in `seconds`, then `next`.
    void scalePlate(float seconds, float scale, void (Result0Scene::*next)());

    engine::Sprite* shellR = nullptr;
    engine::Sprite* shellL = nullptr;
    /// The earned entry as the plate shows it.
    CollectionEntry earned;
    engine::LayerColor* namePlate = nullptr;
};
