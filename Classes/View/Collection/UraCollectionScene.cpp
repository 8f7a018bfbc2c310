#include "View/Collection/UraCollectionScene.h"

#include "App/GameApp.h"
#include "Utils/Utils.h"
#include "View/Collection/CollectionBaskets.h"
#include "View/Collection/UraCollectionAlert.h"
#include "View/Collection/UraCollectionIntroAlert.h"
#include "View/UI/BoundView/BoundView.h"
#include "View/UI/ButtonEx.h"
#include "engine/platform/Log.h"

namespace {
constexpr int kCardZ = 9999;
constexpr int kCardTag = 0;
constexpr int kIntroTag = 1;
} // namespace

engine::RefPtr<UraCollectionScene> UraCollectionScene::create() {
    auto screen = engine::RefPtr<UraCollectionScene>::adopt(new UraCollectionScene());
    if (!screen->init()) return nullptr;
    return screen;
}

engine::RefPtr<engine::Scene> UraCollectionScene::scene() {
    auto screen = create();
    if (!screen) return nullptr;
    auto scene = engine::Scene::create();
    scene->addChild(screen);
    return scene;
}

bool UraCollectionScene::init() {
    if (!AbstractViewLayer::init()) return false;
    catalog_ = CollectionCatalog::read(CollectionKind::Ura);
    return true;
}

void UraCollectionScene::onEnter() {
    AbstractViewLayer::onEnter();
    // The grid shows what is owned when the screen first comes on stage.
    if (laidOut_) return;
    laidOut_ = true;

    auto bg = makeSprite(imageString("res/collection/bg_ura.jpg"));
    contentLayer->addChild(bg);
    setPositionFrame(bg, {0, 0, 320, 524});

    GameApp* game = app;
    CollectionBaskets::add(
        *this, contentLayer, catalog_, CollectionKind::Ura,
        [game](int id) { return game && game->getHasUraCollection(id); },
        [this](engine::Ref* sender) { onClickKuri(sender); });

    auto title = ButtonEx::create(
        imageString("res/collection/btn_title.png"), {}, nullptr,
        [this](engine::Ref* sender) { onClickTitle(sender); }, ButtonSeClick);
    contentLayer->addChild(menuAtOrigin(title.get()));
    setPositionFrame(title.get(), {4, 14, 68, 38});
}

void UraCollectionScene::onEnterTransitionDidFinish() {
    AbstractViewLayer::onEnterTransitionDidFinish();
    if (!app || app->getInitUraCollection()) return;
    auto intro = UraCollectionIntroAlert::createIntroAlert(this);
    if (!intro) return;
    intro->setDelegate(this);
    addChild(intro);
    intro->setAnchorPoint({0, 0});
    intro->setPosition(0, 0);
    intro->setTag(kIntroTag);
    intro->show();
    // Stored as it shows, so leaving before OK does not bring it back.
    app->saveInitUraColletion();
}

void UraCollectionScene::onClickKuri(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    int tag = node->tag();
    engine::log("%d", tag);
    const CollectionEntry* entry = catalog_.entryForTag(tag);
    if (!entry) return;
    auto card = UraCollectionAlert::createAlert(*entry, this);
    if (!card) return;
    card->setDelegate(this);
    card->setTag(kCardTag);
    addChild(card, kCardZ);
    card->show();
}

void UraCollectionScene::onClickTitle(engine::Ref*) {
    if (app) app->showMain();
}

void UraCollectionScene::didClickBoundView(BoundView* view, engine::Ref*) {
    view->close();
}

void UraCollectionScene::didCloseBoundView(BoundView* view, int) {
    view->removeFromParent();
}
