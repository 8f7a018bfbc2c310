/*
 * Shows the help pictures side by side in a paging scroll view and keeps two arrows in step with
 * it. Arrow taps and page requests both take the current content offset, ask HelpPaging for the
 * target offset and start a timed scroll there. Scroll events then drive the arrows: movement
 * hides them, and coming to rest shows those that lead somewhere. Offsets run negative, so page 1
 * rests at x = -320 and page 2 at -640.
 */
#include "View/Help/HelpScene.h"

#include "App/GameApp.h"
#include "Utils/Utils.h"
#include "View/Help/HelpPaging.h"
#include "View/UI/ButtonEx.h"
#include "engine/node/Menu.h"
#include "engine/platform/Log.h"
#include "engine/ui/ScrollView.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr float kScreenWidth = 320;
constexpr float kScreenHeight = 480;
// The pictures reach 44 units below the bottom edge, as on a tall phone.
constexpr engine::Size kViewSize{320, 524};
// An arrow scrolls to its page as fast as a swipe snaps to one.
constexpr float kArrowScrollSeconds = engine::ScrollView::kSnapSeconds;
} // namespace

HelpScene::~HelpScene() {
    // The scroll view may outlive the screen for a moment in the scene graph.
    if (pageScrollView) pageScrollView->setListener(nullptr);
}

bool HelpScene::init() {
    if (!AbstractViewLayer::init()) return false;
    createInterface();
    return true;
}

void HelpScene::createInterface() {
    auto scroll = engine::ScrollView::create(kViewSize);
    scroll->setAnchorPoint({0, 0});
    // The content is 3 x 320 = 960 wide behind a 320 wide view, which leaves offsets from 0 down
    // to -640.
    scroll->setContentSize({kScreenWidth * HelpPaging::kPageCount, kScreenHeight});
    scroll->setPosition(0, 0);
    pageScrollView = scroll.get();
    contentLayer->addChild(scroll);

    scroll->setPageSize({kScreenWidth, kScreenHeight});
    scroll->setPagingEnabled(true);
    scroll->setDirection(engine::ScrollDirection::Horizontal);
    // The scroll view now reports to this screen; the destructor takes the listener back.
    scroll->setListener(this);

    for (int i = 0; i < HelpPaging::kPageCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "res/help/%d.jpg", i);
        auto page = makeSprite(imageString(name));
        page->setAnchorPoint({0, 0});
        scroll->addChild(page);
        // Page i starts at i x 320, so page 2 covers 640 to 960. The height is that of the view,
        // 524, not the 480 of the page size.
        setPositionFrame(page,
                         {static_cast<float>(i) * kScreenWidth, 0, kScreenWidth, kViewSize.height});
    }

    prevButton = addButton("res/help/btn_prev.png", {0, 5, 56, 56}, &HelpScene::onClickPrev);
    nextButton = addButton("res/help/btn_next.png", {263, 5, 56, 56}, &HelpScene::onClickNext);
    closeButton = addButton("res/help/btn_close.png", {3, 384, 144, 63}, &HelpScene::onClickClose);
    pageScrollView->setName("pageScrollView");
    prevButton->setName("prevButton");
    nextButton->setName("nextButton");
    closeButton->setName("closeButton");
    // No scroll has stopped yet to set the arrows, so they are set by hand to what arrowsAtRest
    // gives for offset 0.
    prevButton->setVisible(false);
    nextButton->setVisible(true);
}

// The scene graph holds the button through its menu, so the returned pointer is good only while
// that menu stays in contentLayer.
ButtonEx* HelpScene::addButton(const char* picture, engine::Rect frame,
                               void (HelpScene::*handler)(engine::Ref*)) {
    // The help pictures are named as they stand, not through imageString.
    auto button = ButtonEx::create(
        picture, {}, this, [this, handler](engine::Ref* sender) { (this->*handler)(sender); },
        ButtonSeClick);
    contentLayer->addChild(menuAtOrigin(button.get()));
    setPositionFrame(button, frame);
    return button.get();
}

void HelpScene::hideArrows() {
    nextButton->setVisible(false);
    prevButton->setVisible(false);
}

bool HelpScene::turnPage(const engine::PageRequest& request) {
    if (request.steps == 0) return false;
    float x = pageScrollView->contentOffset().x;
    float width = pageScrollView->viewSize().width;
    // Between pages the two directions round differently: at x = -480 (1.5 pages) next rounds up
    // to page 2 and finds nothing, while previous rounds down to page 1 and gives offset 0.
    auto to =
        request.steps > 0 ? HelpPaging::nextOffset(x, width) : HelpPaging::prevOffset(x, width);
    // With no page to go to, the arrows stay as they are, since no scroll follows whose stop would
    // show them again.
    if (!to) return false;
    pageScrollView->setContentOffsetInDuration({*to, 0}, kArrowScrollSeconds);
    hideArrows();
    return true;
}

void HelpScene::onClickPrev(engine::Ref*) {
    float width = pageScrollView->viewSize().width;
    if (auto x = HelpPaging::prevOffset(pageScrollView->contentOffset().x, width))
        pageScrollView->setContentOffsetInDuration({*x, 0}, kArrowScrollSeconds);
    hideArrows();
}

void HelpScene::onClickNext(engine::Ref*) {
    float width = pageScrollView->viewSize().width;
    if (auto x = HelpPaging::nextOffset(pageScrollView->contentOffset().x, width))
        pageScrollView->setContentOffsetInDuration({*x, 0}, kArrowScrollSeconds);
    hideArrows();
}

void HelpScene::onClickClose(engine::Ref*) {
    engine::log("Ref count: %d", static_cast<int>(referenceCount()));
    app->showMain();
}

void HelpScene::scrollViewDidScroll(engine::ScrollView*) {
    hideArrows();
}

// The one place that brings the arrows back after a scroll. Resting at x = -640 is page 2, so
// previous shows and next stays hidden.
void HelpScene::scrollViewDidStop(engine::ScrollView* view) {
    float x = view->contentOffset().x;
    float width = view->viewSize().width;
    engine::log("scroll view content offset x %f \n scroll view boudingbox width %f", std::fabs(x),
                width);
    HelpPaging::Arrows arrows = HelpPaging::arrowsAtRest(x, width);
    nextButton->setVisible(arrows.next);
    prevButton->setVisible(arrows.prev);
}
