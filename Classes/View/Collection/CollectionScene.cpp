/*
 * Lays out the normal collection as a paged scroll view and keeps the arrows in step with it.
 * Arrow buttons and page requests both go through turnPage, which starts the scroll; the listener
 * callbacks hide the arrows during movement and scrollViewDidStop shows the right ones again. The
 * node pointers are set in layOut and must not be used before it, which is why the destructor
 * checks scrollArea_.
 */
#include "View/Collection/CollectionScene.h"

#include "Utils/Utils.h"
#include "View/Collection/CollectionAlertView.h"
#include "View/Collection/CollectionGrid.h"
#include "View/Collection/CollectionIntroAlertView.h"
#include "View/UI/ButtonEx.h"
#include "engine/node/Menu.h"

#include <cmath>

CollectionScene::~CollectionScene() {
    // The scroll view holds this screen as its listener, and this body runs before the base class
    // lets go of its nodes. Clearing it keeps a late callback from reaching a partly destroyed
    // screen.
    if (scrollArea_) scrollArea_->setListener(nullptr);
}

void CollectionScene::layOut() {
    engine::Size view = contentLayer->contentSize();
    int n = catalog().size();
    // Dividing by 12.0 keeps the fraction for ceil, so a part-filled page counts: 13 entries give
    // 2.
    pageCount_ = static_cast<int>(std::ceil(n / 12.0));

    // The local reference keeps the scroll view alive while it is filled, as it joins the content
    // layer only at the end.
    auto scroll = engine::ScrollView::create(view);
    scrollArea_ = scroll.get();
    scrollArea_->setAnchorPoint({0, 0});
    scrollArea_->setPosition(0, 0);
    // One view width per page. The grid's frames step 320 units a page, so the two line up only
    // when the view is 320 wide.
    scrollArea_->setContentSize({view.width * static_cast<float>(pageCount_), view.height});
    scrollArea_->setPageSize(view);
    scrollArea_->setPagingEnabled(true);
    scrollArea_->setDirection(engine::ScrollDirection::Horizontal);
    scrollArea_->setListener(this);

    auto bg = makeSprite(imageString("res/collection/bg.jpg"));
    contentLayer->addChild(bg);
    setPositionFrame(bg, {0, 0, 320, 524});

    // Decided once, during layout; ownership gained later does not add him to a screen already
    // laid out.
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

    // Must follow both arrow sprites, because it ends in showArrows, which uses them unchecked.
    addArrowButtons();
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

void CollectionScene::addArrowButtons() {
    // Touch areas over the arrows, reaching to the screen's edge but not
    // over the chestnuts of the grid's outer columns.
    struct Area {
        engine::Rect frame;
        int steps;
        const char* name;
        engine::MenuItem** field;
    };
    // The left area ends at x = 28, before the first column's chestnuts at 30. The right one
    // starts at 293, where the third column's end: 99 x 2 + 30 + 65.
    const Area areas[] = {
        {{0, 205, 28, 70}, -1, "leftButton", &leftButton_},
        {{293, 205, 27, 70}, 1, "rightButton", &rightButton_},
    };
    for (const Area& a : areas) {
        // Copied so the handler holds the value itself; `a` no longer exists when the button is
        // clicked.
        const int steps = a.steps;
        auto button = ButtonEx::create(
            "", {0, 0, a.frame.size.width, a.frame.size.height}, nullptr,
            [this, steps](engine::Ref*) {
                turnPage({engine::PageRequest::Source::ArrowKey, steps, std::nullopt});
            },
            ButtonSeClick);
        button->setName(a.name);
        *a.field = button.get();
        contentLayer->addChild(menuAtOrigin(button.get()));
        setPositionFrame(button.get(), a.frame);
    }
    showArrows(false, true);
}

void CollectionScene::showArrows(bool left, bool right) {
    leftArrow_->setVisible(left);
    rightArrow_->setVisible(right);
    leftButton_->setVisible(left);
    rightButton_->setVisible(right);
}

bool CollectionScene::turnPage(const engine::PageRequest& request) {
    float width = scrollArea_->boundingBox().size.width;
    // An empty result means no page lies that way; then neither the offset nor the arrows change.
    auto page =
        CollectionGrid::turnTo(scrollArea_->contentOffset().x, width, pageCount_, request.steps);
    if (!page) return false;
    // Offsets run negative as the content moves left: page 2 at width 320 is x = -640.
    scrollArea_->setContentOffsetInDuration({-width * static_cast<float>(*page), 0},
                                            engine::ScrollView::kSnapSeconds);
    showArrows(false, false);
    return true;
}

void CollectionScene::scrollViewDidScroll(engine::ScrollView*) {
    showArrows(false, false);
}

void CollectionScene::scrollViewDidStop(engine::ScrollView* view) {
    // At x = -320 with two pages this is page 1, the last, so only the left arrow shows.
    int page = CollectionGrid::pageAtRest(view->contentOffset().x, view->boundingBox().size.width);
    CollectionGrid::Arrows arrows = CollectionGrid::arrowsAt(page, pageCount_);
    showArrows(arrows.left, arrows.right);
}
