#pragma once

#include "View/Top/StartButtons.h"
#include "View/UI/AbstractViewLayer.h"
#include "View/UI/BoundView/BoundViewDelegate.h"
#include "View/UI/Screen.h"
#include "View/UI/WebViewDelegate.h"
#include "engine/node/Scene.h"

#include <string>

class ButtonEx;
namespace engine {
class Sprite;
class WebView;
} // namespace engine

// Section index of the title screen's sources:
//   TopScene.cpp       layout, appearance, banner, buttons, popups and the app list
//   TopSceneKuri.cpp   the basket display: landing of the start buttons and the start

/// The title screen, the hub every screen returns to: the banner page, the
/// two start buttons over their baskets, the collection, hidden collection,
/// help and app-list buttons and the sound switch. On the first launch it
/// hands over to the help screen at once.
class TopScene : public AbstractViewLayer,
                 public BoundViewDelegate,
                 public OverLayerDelegate,
                 public WebViewDelegate {
public:
    friend struct Screen<TopScene>;
    ~TopScene() override;
    const char* typeName() const override { return "TopScene"; }

    /// The screen base, then every element of the title, banner loading.
    bool init() override;
    /// The base, then viewWillAppear().
    void onEnter() override;
    /// The base (the host banner), then viewDidAppear().
    void onEnterTransitionDidFinish() override;

    /// Counts the page view "/kuri/top".
    void viewWillAppear();
    /// First launch: over to help. Otherwise the sound icon, the landing
    /// (first appearance only) and the banner reload (once it has loaded).
    void viewDidAppear();

    void didShowBoundView(BoundView*) override {}
    /// A popup button: the popup closes.
    void didClickBoundView(BoundView* view, engine::Ref* sender) override;
    /// The popup has closed: removed; its app-list button opens the app list.
    void didCloseBoundView(BoundView* view, int index) override;
    /// The app list has gone: the title appears again (without landing).
    void closeOverLayer() override;

private:
    // --- layout and buttons (TopScene.cpp) ---------------------------------------
    /// A button alone in a menu at the origin on contentLayer, placed by `frame`.
    ButtonEx* addButton(const std::string& picture, engine::Rect frame,
                        void (TopScene::*handler)(engine::Ref*));
    engine::Sprite* addSprite(const char* picture, engine::Rect frame);
    void createBanner();
    /// (Re)loads the banner page.
    void loadBanner();
    /// Lays the full-screen app list over the title; the banner hides.
    void openAppList();
    void showBanner(bool shown);
    /// Counts a press of the title's button `label`.
    void trackClick(const char* label);

    void onClickAppli(engine::Ref* sender);
    void onClickCollection(engine::Ref* sender);
    void onClickUraCollection(engine::Ref* sender);
    void onClickHelp(engine::Ref* sender);
    void onClickVolume(engine::Ref* sender);
    void onClickPlayNormal(engine::Ref* sender);
    void onClickPlayLarge(engine::Ref* sender);

    /// Every load of the banner goes ahead, a link followed on it included.
    bool onWebViewShouldStartLoading(engine::WebView* view, const std::string& url) override;
    void onWebViewDidFinishLoading(engine::WebView* view, const std::string& url) override;
    void onWebViewDidFailLoading(engine::WebView* view, const std::string& url) override;

    // --- basket display (TopSceneKuri.cpp) ---------------------------------------
    void drawKuri();
    /// Drops the flagged start buttons onto their baskets.
    void land();
    void didAppear();
    void _after_land_up();
    void _after_land_down();
    void didHuda();
    /// A start press of `basket`: ignored unless the buttons are ready and
    /// no start has begun; else the pressed chestnut shakes, flies, and the
    /// play opens.
    void startPlay(StartButtons::Basket basket);
    /// The pressed chestnut's shake: up, then down, every 0.1 s,
    /// StartButtons::kSteps times up; then it flies off the top.
    void _pre_open_up();
    void _pre_open_down();
    void flyFlagged();
    void didPreOpen();
    /// Moves every flagged start button in 0.2 s to frame y `y`, then `then`.
    void moveFlaggedTo(float y, void (TopScene::*then)());
    /// Moves every flagged start button by `dy` design units at once (down positive).
    void jumpFlagged(float dy);
    /// The start button of `basket` when it takes part in the animation, else nullptr.
    ButtonEx* flagged(StartButtons::Basket basket) const;
    void setStartButtonsEnabled(bool enabled);

    engine::WebView* bannerWebView = nullptr;
    bool bannerLoaded = false;
    engine::Sprite* volumeWave = nullptr;
    engine::Sprite* volumeSlash = nullptr;
    ButtonEx* normalPlayButton = nullptr;
    ButtonEx* largePlayButton = nullptr;
    engine::Sprite* normalTag = nullptr;
    engine::Sprite* largeTag = nullptr;
    engine::Sprite* leftBasket = nullptr;
    engine::Sprite* rightBasket = nullptr;
    /// The start buttons' flags, hop count and phase.
    StartButtons buttons;
};
