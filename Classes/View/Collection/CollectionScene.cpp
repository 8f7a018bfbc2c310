#include "View/Collection/CollectionScene.h"

#include "App/GameApp.h"
#include "Utils/Utils.h"
#include "View/Collection/CollectionAlertView.h"
#include "View/Collection/CollectionBaskets.h"
#include "View/Collection/CollectionGrid.h"
#include "View/Collection/CollectionIntroAlertView.h"
#include "View/UI/BoundView/BoundView.h"
#include "View/UI/ButtonEx.h"
#include "engine/platform/Log.h"

#include <cmath>

namespace {
constexpr int kCardZ = 9999;
constexpr int kCardTag = 0;
constexpr int kIntroTag = 1;
} // namespace

engine::RefPtr<CollectionScene> CollectionScene::create() {
    auto screen = engine::RefPtr<CollectionScene>::adopt(new CollectionScene());
    if (!screen->init()) return nullptr;
    return screen;
}

engine::RefPtr<engine::Scene> CollectionScene::scene() {
    auto screen = create();
    if (!screen) return nullptr;
    auto scene = engine::Scene::create();
    scene->addChild(screen);
    return scene;
}

CollectionScene::~CollectionScene() {
    if (scrollArea_) scrollArea_->setListener(nullptr);
}

bool CollectionScene::init() {
    if (!AbstractViewLayer::init()) return false;
    catalog_ = CollectionCatalog::read(CollectionKind::Normal);
    return true;
}

void CollectionScene::onEnter() {
    AbstractViewLayer::onEnter();
    // The grid shows what is owned when the screen first comes on stage.
    if (laidOut_) return;
    laidOut_ = true;
    engine::Size view = contentLayer->contentSize();
    int n = catalog_.size();
    pageCount_ = static_cast<int>(std::ceil(n / 12.0));

    auto scroll = engine::ScrollView::create(view);
    scrollArea_ = scroll.get();
    scrollArea_->setAnchorPoint({0, 0});
    scrollArea_->setPosition(0, 0);
    scrollArea_->setContentSize({view.width * static_cast<float>(pageCount_), view.height});
    scrollArea_->setPageSize(view);
    scrollArea_->setPagingEnabled(true);
    scrollArea_->setDirection(engine::ScrollDirection::Horizontal);
    scrollArea_->setListener(this);

    auto bg = makeSprite(imageString("res/collection/bg.jpg"));
    contentLayer->addChild(bg);
    setPositionFrame(bg, {0, 0, 320, 524});

    GameApp* game = app;
    CollectionCatalog::Owned owned = [game](int id) { return game && game->getHasCollection(id); };
    if (catalog_.allOwned(owned)) {
        auto oyaji = makeSprite(imageString("res/collection/oyaji.png"));
        contentLayer->addChild(oyaji);
        setPositionFrame(oyaji, {242, 1, 75, 104});
    }

    CollectionBaskets::add(*this, scrollArea_, catalog_, CollectionKind::Normal, owned,
                           [this](engine::Ref* sender) { onClickKuri(sender); });

    auto left = makeSprite(imageString("res/collection/left.png"));
    leftArrow_ = left.get();
    leftArrow_->setVisible(false);
    contentLayer->addChild(left);
    setPositionFrame(leftArrow_, {0, 220, 23, 40});
    auto right = makeSprite(imageString("res/collection/right.png"));
    rightArrow_ = right.get();
    rightArrow_->setVisible(true);
    contentLayer->addChild(right);
    setPositionFrame(rightArrow_, {297, 220, 23, 40});

    auto title = ButtonEx::create(
        imageString("res/collection/btn_title.png"), {}, nullptr,
        [this](engine::Ref* sender) { onClickTitle(sender); }, ButtonSeClick);
    contentLayer->addChild(menuAtOrigin(title.get()));
    setPositionFrame(title.get(), {4, 14, 68, 38});

    // Over everything else, so a drag anywhere scrolls the grid.
    contentLayer->addChild(scroll);
}

void CollectionScene::onEnterTransitionDidFinish() {
    AbstractViewLayer::onEnterTransitionDidFinish();
    if (!app || app->getInitCollection()) return;
    auto intro = CollectionIntroAlertView::createIntroAlert(this);
    if (!intro) return;
    intro->setDelegate(this);
    contentLayer->addChild(intro);
    intro->setAnchorPoint({0, 0});
    intro->setTag(kIntroTag);
    intro->show();
    // Stored as it shows, so leaving before OK does not bring it back.
    app->saveInitColletion();
}

void CollectionScene::onClickKuri(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    int tag = node->tag();
    engine::log("%d", tag);
    const CollectionEntry* entry = catalog_.entryForTag(tag);
    if (!entry) return;
    auto card = CollectionAlertView::createAlert(*entry, this);
    if (!card) return;
    card->setDelegate(this);
    card->setTag(kCardTag);
    contentLayer->addChild(card, kCardZ);
    card->show();
}

void CollectionScene::onClickTitle(engine::Ref*) {
    if (app) app->showMain();
}

void CollectionScene::didClickBoundView(BoundView* view, engine::Ref*) {
    view->close();
}

void CollectionScene::didCloseBoundView(BoundView* view, int) {
    view->removeFromParent();
}

void CollectionScene::scrollViewDidScroll(engine::ScrollView*) {
    leftArrow_->setVisible(false);
    rightArrow_->setVisible(false);
}

void CollectionScene::scrollViewDidStop(engine::ScrollView* view) {
    int page = CollectionGrid::pageAtRest(view->contentOffset().x, view->boundingBox().size.width);
    CollectionGrid::Arrows arrows = CollectionGrid::arrowsAt(page, pageCount_);
    leftArrow_->setVisible(arrows.left);
    rightArrow_->setVisible(arrows.right);
}
