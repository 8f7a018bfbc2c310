// The summary screen's buttons, the new-entry popup, the review prompt and
// the popups it opens.
#include "App/GameApp.h"
#include "App/PromptPacing.h"
#include "Native/Native.h"
#include "Utils/Utils.h"
#include "View/Collection/CollectionCatalog.h"
#include "View/Popup/AppliAlert.h"
#include "View/Popup/AppliLayer.h"
#include "View/Popup/CustomAlert.h"
#include "View/Popup/UraCollectionGetAlert.h"
#include "View/Result/Result2Scene.h"
#include "engine/platform/Log.h"

namespace {
constexpr const char* kCategory = "KuriResult";
constexpr const char* kClicked = "Clicked";
// Popups and the app list lie over everything of the screen.
constexpr int kOverlayZ = 100;
// Old-man timer ticks (0.1 s each) the thanks balloon stays.
constexpr int kThanksTicks = 20;
} // namespace

void Result2Scene::trackClick(const char* label) {
    app->sendTrackEvent(kCategory, kClicked, label);
}

void Result2Scene::onClickOyaji(engine::Ref*) {
    // Sets the count rather than adding to it, so a press while the balloon is up restarts the
    // full 20 ticks (20 × 0.1 s = 2 s).
    thanksCount = kThanksTicks;
    trackClick("oyaji_thanks");
}

// The banner is hidden only once the popup exists, so a failed creation leaves it showing.
// didCloseBoundView brings it back and uses the tag set here to tell this popup from the new-entry
// one.
void Result2Scene::onClickAppli(engine::Ref*) {
    auto alert = AppliAlert::createAppliAlert();
    if (!alert) return;
    alert->setTag(kAppliPopupTag);
    addChild(alert, kOverlayZ);
    alert->setDelegate(this);
    alert->show();
    Native::adsHideBanner2();
    trackClick("appli");
}

void Result2Scene::onClickLine(engine::Ref*) {
    trackClick("wechat");
    Native::wcShareStatus(price);
}

void Result2Scene::onClickRetry(engine::Ref*) {
    Native::adsHideBanner2();
    trackClick("retry");
    app->showFall();
}

void Result2Scene::onClickTitle(engine::Ref*) {
    Native::adsHideBanner2();
    trackClick("top");
    engine::log("Ref count: %d", static_cast<int>(referenceCount()));
    app->showMain();
}

// A new entry takes precedence: that branch returns before the review count is read or saved, so
// such a play does not move the countdown.
void Result2Scene::didBtn() {
    bool large = session().isLargeBasket;
    int id = session().collectionId;
    int count = large ? app->getHasUraCollectionCount(id) : app->getHasCollectionCount(id);
    if (CollectionCatalog::isNewEntry(count)) {
        engine::RefPtr<BoundView> popup;
        if (large)
            popup = UraCollectionGetAlert::createIntroAlert(this);
        else
            popup = CustomAlert::createBtn(imageString("res/popup/btn_collection.png"));
        // Without a popup the banner stays up, and the review step is still skipped.
        if (!popup) return;
        popup->setTag(kNewEntryPopupTag);
        addChild(popup, kOverlayZ);
        popup->setDelegate(this);
        popup->show();
        Native::adsHideBanner2();
        return;
    }
    ReviewDecision review = decideReviewPrompt(app->getReviewCount());
    // Saved before the prompt check, so the count is also stored on plays that ask nothing.
    app->saveReviewCount(review.store);
    if (!review.prompt) return;
    MyExt::Alert::alertShow(MyExt::_msgBox("", "求评价！", "", "让我来说一句", "玩玩再说",
                                           "好烦呐。走开！（多管闲事）"),
                            this);
}

// Answer 1 needs no branch: didBtn has already stored the next count before asking.
void Result2Scene::onResult(int type) {
    engine::log("type: %d", type);
    if (type == 0)
        Native::rateApp();
    else if (type == 2)
        app->saveReviewCount(kReviewCountAfterStopAsking);
}

void Result2Scene::didClickBoundView(BoundView* view, engine::Ref*) {
    view->close();
}

void Result2Scene::didCloseBoundView(BoundView* view, int index) {
    // Read before the removal, which may release the last reference to the popup.
    int tag = view->tag();
    view->removeFromParent();
    Native::adsShowBanner2();
    if (tag == kNewEntryPopupTag) {
        // Its second button leads to the collection the entry went into.
        if (index != kCollectionIndex) return;
        // The same session flag chose the popup in didBtn, so the collection opened matches the
        // entry announced.
        if (session().isLargeBasket)
            app->showUraCollection();
        else
            app->showCollection();
        return;
    }
    // Closing with another index ends here, with the banner already restored.
    if (index != AppliAlert::kAppliTag) return;
    trackClick("applist");
    auto list = AppliLayer::create();
    if (!list) return;
    addChild(list, kOverlayZ);
    list->show();
    // Hides the banner restored a few steps earlier; if the list could not be created, it stays
    // visible.
    Native::adsHideBanner2();
}
