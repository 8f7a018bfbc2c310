#include "View/Collection/CollectionScene.h"

#include "Utils/Utils.h"
#include "View/Collection/CollectionAlertView.h"
#include "View/Collection/CollectionGrid.h"
#include "View/Collection/CollectionIntroAlertView.h"

#include <cmath>

CollectionScene::~CollectionScene() {
    if (scrollArea_) scrollArea_->setListener(nullptr);
}

void CollectionScene::layOut() {
    engine::Size view = contentLayer->contentSize();
    int n = catalog().size();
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

    if (catalog().allOwned([this](int id) { return owns(id); })) {
        auto oyaji = makeSprite(imageString("res/collection/oyaji.png"));
        contentLayer->addChild(oyaji);
        setPositionFrame(oyaji, {242, 1, 75, 104});
    }

    addBaskets(scrollArea_);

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

    addTitleButton();

    // Over everything else, so a drag anywhere scrolls the grid.
    contentLayer->addChild(scroll);
}

engine::RefPtr<BoundView> CollectionScene::createCard(const CollectionEntry& entry) {
    return CollectionAlertView::createAlert(entry, this);
}

engine::RefPtr<BoundView> CollectionScene::createIntro() {
    return CollectionIntroAlertView::createIntroAlert(this);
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
