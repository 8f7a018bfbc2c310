/*
 * The flow both collection screens share; the derived class supplies layout, card, intro and popup
 * parent. init reads the catalogue, the first onEnter lays the screen out from it, and the end of
 * the transition may open the intro. A chestnut's tag leads through the catalogue to its card.
 * Both popups have this screen as delegate, and it closes and then removes them.
 */
#include "View/Collection/CollectionScreen.h"

#include "App/GameApp.h"
#include "Utils/Utils.h"
#include "View/Collection/CollectionBaskets.h"
#include "View/UI/BoundView/BoundView.h"
#include "View/UI/ButtonEx.h"
#include "engine/platform/Log.h"

namespace {
constexpr int kCardZ = 9999;
constexpr int kCardTag = 0;
constexpr int kIntroTag = 1;
} // namespace

bool CollectionScreen::init() {
    if (!AbstractViewLayer::init()) return false;
    // Read here because layOut, run from onEnter, already needs the entries.
    catalog_ = CollectionCatalog::read(kind_);
    return true;
}

void CollectionScreen::onEnter() {
    AbstractViewLayer::onEnter();
    // The grid shows what is owned when the screen first comes on stage.
    if (laidOut_) return;
    laidOut_ = true;
    layOut();
}

void CollectionScreen::onEnterTransitionDidFinish() {
    AbstractViewLayer::onEnterTransitionDidFinish();
    bool normal = kind_ == CollectionKind::Normal;
    // Without the app the stored flag cannot be read or saved, so no intro opens.
    if (!app || (normal ? app->getInitCollection() : app->getInitUraCollection())) return;
    auto intro = createIntro();
    // Returning before the save leaves the flag unset, so an intro that could not be built is
    // tried again next time.
    if (!intro) return;
    intro->setDelegate(this);
    popupParent()->addChild(intro);
    intro->setAnchorPoint({0, 0});
    intro->setPosition(0, 0);
    intro->setTag(kIntroTag);
    intro->show();
    // Stored as it shows, so leaving before OK does not bring it back.
    if (normal)
        app->saveInitColletion();
    else
        app->saveInitUraColletion();
}

bool CollectionScreen::owns(int id) const {
    // Without the app nothing counts as owned, so each basket gets its dummy.
    if (!app) return false;
    return kind_ == CollectionKind::Normal ? app->getHasCollection(id)
                                           : app->getHasUraCollection(id);
}

void CollectionScreen::addBaskets(engine::Node* parent) {
    CollectionBaskets::add(
        *this, parent, catalog_, kind_, [this](int id) { return owns(id); },
        [this](engine::Ref* sender) { onClickKuri(sender); });
}

void CollectionScreen::addTitleButton() {
    auto title = ButtonEx::create(
        imageString("res/collection/btn_title.png"), {}, nullptr,
        [this](engine::Ref* sender) { onClickTitle(sender); }, ButtonSeClick);
    title->setName("titleButton");
    contentLayer->addChild(menuAtOrigin(title.get()));
    setPositionFrame(title.get(), {4, 14, 68, 38});
}

void CollectionScreen::onClickKuri(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    int tag = node->tag();
    engine::log("%d", tag);
    // Null for a tag that is neither a position in the catalogue nor 99; such a click opens
    // nothing.
    const CollectionEntry* entry = catalog_.entryForTag(tag);
    if (!entry) return;
    auto card = createCard(*entry);
    if (!card) return;
    // Set before show, so the card's clicks and its closing are reported here.
    card->setDelegate(this);
    card->setTag(kCardTag);
    popupParent()->addChild(card, kCardZ);
    card->show();
}

void CollectionScreen::onClickTitle(engine::Ref*) {
    if (app) app->showMain();
}

void CollectionScreen::didClickBoundView(BoundView* view, engine::Ref*) {
    // Any click a popup reports closes it, whichever button sent it. The node stays in the tree
    // until didCloseBoundView, which removes it.
    view->close();
}

void CollectionScreen::didCloseBoundView(BoundView* view, int) {
    view->removeFromParent();
}
