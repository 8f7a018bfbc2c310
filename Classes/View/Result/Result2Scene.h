#pragma once

#include "Native/MyExt.h"
#include "View/Result/AbstractResultLayer.h"
#include "View/UI/BoundView/BoundViewDelegate.h"
#include "View/UI/ButtonEx.h"
#include "View/UI/Screen.h"
#include "engine/node/Label.h"
#include "engine/node/Scene.h"

// Section index of the summary screen's sources:
//   Result2Scene.cpp         build, best price, layout, landing bounce, timers
//   Result2SceneActions.cpp  buttons, the new-entry popup, the review prompt, popups

/// The last result screen: the play's price and the best price ever (kept
/// in "best_self_price"), the earned chestnut landing with a damped bounce,
/// the retry and title buttons sliding in, the old man rising and jiggling.
/// When the retry button has arrived it announces a newly earned entry, or
/// else runs the review countdown. It stays until retry or title.
class Result2Scene : public AbstractResultLayer,
                     public BoundViewDelegate,
                     public MyExt::AlertCallback {
public:
    friend struct Screen<Result2Scene>;
    /// Tags of the popups it opens.
    static constexpr int kNewEntryPopupTag = 0;
    static constexpr int kAppliPopupTag = 1;
    /// The new-entry popup's second button: look at the collection.
    static constexpr int kCollectionIndex = 1;

    ~Result2Scene() override;
    const char* typeName() const override { return "Result2Scene"; }

    bool init() override;
    /// The common layout, the best price, every button and label.
    void onEnter() override;
    /// The base (the banner), the interstitial pacing, the score report, the
    /// page view, then the chestnut's landing (once).
    void onEnterTransitionDidFinish() override;

    // --- popups and the review prompt ----------------------------------------------
    void didShowBoundView(BoundView*) override {}
    /// Closes the popup.
    void didClickBoundView(BoundView* view, engine::Ref* sender) override;
    /// Removes the popup, restores the banner and acts on the popup's tag
    /// and the index it closed with.
    void didCloseBoundView(BoundView* view, int index) override;
    /// The review prompt's answer: 0 rate now, 1 later, 2 stop asking.
    void onResult(int type) override;

private:
    Result2Scene() = default;

    // Build helpers.
    ButtonEx* addButton(const char* picture, engine::Rect frame,
                        void (Result2Scene::*handler)(engine::Ref*));
    engine::Label* addPriceLabel(int value, float size, engine::Rect frame);

    // Landing and the old man.
    void didFallKuri();
    void _land_up();
    void _land_down();
    void didLabel();
    void didOyaji();
    /// Moves the chestnut by `dy` (frame y, downward) in 0.1 s, then `next`.
    void moveKuri(float dy, void (Result2Scene::*next)());

    // Timers.
    void startTimer();
    void stopTimer();
    void onTimer(float dt);
    void startTimerOyaji();
    void stopTimerOyaji();
    void onTimerOyaji(float dt);

    // Buttons, the new-entry popup and the review prompt.
    void onClickOyaji(engine::Ref* sender);
    void onClickAppli(engine::Ref* sender);
    void onClickLine(engine::Ref* sender);
    void onClickRetry(engine::Ref* sender);
    void onClickTitle(engine::Ref* sender);
    void didBtn();
    void trackClick(const char* label);

    int price = 0;
    int bestPrice = 0;
    bool newRecord = false;
    bool landed = false;
    int oyajiX = 265;
    int oyajiY = 132;
    /// Old-man timer ticks left to show the thanks balloon.
    int thanksCount = 0;
    ButtonEx* oyajiButton = nullptr;
    ButtonEx* appliButton = nullptr;
    ButtonEx* titleButton = nullptr;
    ButtonEx* retryButton = nullptr;
    engine::Label* priceLabel = nullptr;
    engine::Label* bestLabel = nullptr;
    /// The record badge; only after a new record.
    engine::Sprite* updateSprite = nullptr;
    engine::Sprite* thanksSprite = nullptr;
    float bounceAmplitude = 0;
    bool labelsShown = false;
    /// The old man's next jiggle step goes up.
    bool jigglePhase = true;
};
