// The title screen's layout, appearance, banner, buttons, popups and app list.
#include "View/Top/TopScene.h"

#include "App/GameApp.h"
#include "App/WebPages.h"
#include "Native/Native.h"
#include "Utils/Utils.h"
#include "View/Popup/AppliAlert.h"
#include "View/Popup/AppliLayer.h"
#include "View/UI/BoundView/BoundView.h"
#include "View/UI/ButtonEx.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "engine/web/WebView.h"

namespace {
constexpr const char* kCategory = "KuriTop";
constexpr const char* kClicked = "Clicked";
constexpr const char* kPageView = "/kuri/top";
// Popups and the app list lie over everything of the title.
constexpr int kOverlayZ = 100;
// Tag of the app-list popup, and the index its app-list button closes it with.
constexpr int kAppliAlertTag = 0;
constexpr int kAppliListIndex = AppliAlert::kAppliTag;
constexpr engine::Rect kBannerFrame{0, 0, 320, 48};
} // namespace

TopScene::~TopScene() = default;

bool TopScene::init() {
    if (!AbstractViewLayer::init()) return false;
    bannerLoaded = false;

    addSprite("res/top/bg.png", {0, 0, 320, 523});
    createBanner();
    addSprite("res/top/kuri_back.png", {0, 208, 320, 145});
    addSprite("res/top/kuri_middle.png", {0, 264, 320, 165});
    addButton(imageString("res/top/ver_2/btn_appli.png"), {7, 336, 113, 187},
              &TopScene::onClickAppli);
    addButton(imageString("res/top/btn_collection.png"), {196, 333, 117, 185},
              &TopScene::onClickCollection);
    drawKuri();
    addButton(imageString("res/top/btn_help.png"), {8, 56, 48, 36}, &TopScene::onClickHelp);
    volumeWave = addSprite("res/top/vol_wave.png", {299, 62, 12, 25});
    volumeWave->setName("volumeWave");
    // Sound off shows a slash across the speaker, not only the waves gone.
    volumeSlash = addSprite("res/top/vol_slash.png", {279, 55, 32, 32});
    volumeSlash->setName("volumeSlash");
    volumeSlash->setVisible(false);
    // No picture: a touch area over the speaker painted on the background.
    addButton("", {275, 48, 42, 42}, &TopScene::onClickVolume)->setName("volumeButton");
    return true;
}

ButtonEx* TopScene::addButton(const std::string& picture, engine::Rect frame,
                              void (TopScene::*handler)(engine::Ref*)) {
    // ButtonEx takes a plain callable, so the lambda binds the member handler to this screen.
    auto button = ButtonEx::create(
        picture, frame, this, [this, handler](engine::Ref* sender) { (this->*handler)(sender); },
        ButtonSeClick);
    contentLayer->addChild(menuAtOrigin(button.get()));
    setPositionFrame(button, frame);
    return button.get();
}

engine::Sprite* TopScene::addSprite(const char* picture, engine::Rect frame) {
    auto sprite = makeSprite(imageString(picture));
    contentLayer->addChild(sprite);
    setPositionFrame(sprite, frame);
    // The raw pointer stays usable after the local reference goes, because contentLayer holds the
    // sprite as its child.
    return sprite.get();
}

// --- appearance -------------------------------------------------------------------

void TopScene::onEnter() {
    AbstractViewLayer::onEnter();
    viewWillAppear();
}

void TopScene::onEnterTransitionDidFinish() {
    AbstractViewLayer::onEnterTransitionDidFinish();
    viewDidAppear();
}

void TopScene::viewWillAppear() {
    app->sendTrackPageview(kPageView);
}

void TopScene::viewDidAppear() {
    if (!app->getInit()) {
        app->saveInit();
        app->showHelp();
        return;
    }
    volumeWave->setVisible(app->getSeEnable());
    volumeSlash->setVisible(!volumeWave->isVisible());
    land();
    if (bannerLoaded) loadBanner();
}

// --- banner -------------------------------------------------------------------------

void TopScene::createBanner() {
    auto web = engine::WebView::create(kBannerFrame.size);
    bannerWebView = web.get();
    web->setName("bannerWebView");
    contentLayer->addChild(web);
    setPositionFrame(web.get(), kBannerFrame);
    // Listening starts before loadBanner(), so the callbacks of the first load reach this screen.
    WebViewDelegate::listenTo(web.get(), this);
    web->setScalesPageToFit(true);
    // A 48-unit banner has no room for a title row above its picture.
    web->setShowsTitle(false);
    // Hidden until a load finishes, so an empty strip never covers the title while the page is on
    // its way.
    web->setVisible(false);
    loadBanner();
}

void TopScene::showBanner(bool shown) {
    bannerWebView->setVisible(shown);
}

void TopScene::loadBanner() {
    bannerWebView->loadURL(WebPages::bannerUrl());
}

bool TopScene::onWebViewShouldStartLoading(engine::WebView*, const std::string&) {
    // Every load goes: the banner page, its redirects and what the player
    // follows on it, shown in the strip (the shipped banner links to a page
    // made for it). The next appearance of the title loads the banner again.
    return true;
}

void TopScene::onWebViewDidFinishLoading(engine::WebView*, const std::string&) {
    showBanner(true);
    bannerLoaded = true;
}

void TopScene::onWebViewDidFailLoading(engine::WebView*, const std::string&) {}

// --- buttons --------------------------------------------------------------------------

void TopScene::trackClick(const char* label) {
    app->sendTrackEvent(kCategory, kClicked, label);
}

void TopScene::onClickAppli(engine::Ref*) {
    // A started play ends in showFall() when the chestnut has flown off, so opening anything else
    // in between would collide with that change of screen. The collection and help buttons have
    // the same guard.
    if (buttons.isStarting()) return;
    showBanner(false);
    if (auto alert = AppliAlert::createAppliAlert()) {
        alert->setTag(kAppliAlertTag);
        addChild(alert, kOverlayZ);
        alert->setDelegate(this);
        alert->show();
    }
    trackClick("appli");
}

void TopScene::onClickCollection(engine::Ref*) {
    if (buttons.isStarting()) return;
    showBanner(false);
    trackClick("collection");
    app->showCollection();
}

void TopScene::onClickUraCollection(engine::Ref*) {
    if (buttons.isStarting()) return;
    showBanner(false);
    trackClick("ura_collection");
    app->showUraCollection();
}

void TopScene::onClickHelp(engine::Ref*) {
    if (buttons.isStarting()) return;
    // The banner goes with the screen.
    trackClick("help");
    app->showHelp();
}

void TopScene::onClickVolume(engine::Ref*) {
    volumeWave->setVisible(!volumeWave->isVisible());
    volumeSlash->setVisible(!volumeWave->isVisible());
    app->saveSeEnable();
}

void TopScene::onClickPlayNormal(engine::Ref*) {
    // No guard is needed here: startPlay() drops a press unless the buttons are ready, which also
    // covers a start already begun.
    startPlay(StartButtons::Basket::Normal);
}

void TopScene::onClickPlayLarge(engine::Ref*) {
    startPlay(StartButtons::Basket::Large);
}

// --- popups and the app list ---------------------------------------------------------------

void TopScene::didClickBoundView(BoundView* view, engine::Ref*) {
    view->close();
}

void TopScene::didCloseBoundView(BoundView* view, int index) {
    // Read before the removal, which may release the last reference to the popup.
    int tag = view->tag();
    view->removeFromParent();
    // A banner that has not loaded yet stays hidden here; its finished load will show it.
    if (bannerLoaded) showBanner(true);
    if (tag == kAppliAlertTag && index == kAppliListIndex) {
        trackClick("applist");
        // Hides the banner again, which the lines above have just restored.
        openAppList();
    }
}

void TopScene::openAppList() {
    showBanner(false);
    if (auto list = AppliLayer::create()) {
        addChild(list, kOverlayZ);
        list->show();
        // Through this the list reports its end, and closeOverLayer() puts the title back in
        // order.
        list->setOverLayerDelegate(this);
    }
}

void TopScene::closeOverLayer() {
    if (bannerLoaded) showBanner(true);
    Native::adsShowBanner();
    // The list lay over the title inside the same scene, so no enter callback runs when it goes.
    // These two calls do that work: the page view is counted again, the sound icon is refreshed
    // and a loaded banner reloads. The buttons do not drop a second time, since beginLanding()
    // accepts only the Built phase.
    viewWillAppear();
    viewDidAppear();
}
