/*
 * Builds a popup and runs its life: a dim layer, a panel that bounces in, a touch blocker, and a
 * shrink that ends in closeStopped. Each animation step starts the next from a callback at its
 * end, all on boundLayer, so stopping that layer's actions cancels the rest of the chain.
 * closeIndex carries the tag of the last button handled here through to the delegate when closing
 * ends.
 */
#include "View/UI/BoundView/BoundView.h"

#include "View/UI/BackTable.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/node/Menu.h"
#include "engine/platform/Log.h"

using engine::CallFunc;
using engine::ScaleTo;
using engine::Sequence;

bool BoundView::init() {
    return buildPopup();
}

bool BoundView::initBoundView(engine::Node* host) {
    if (!host) {
        engine::log("Assert failed: %s", "container is null");
        return false;
    }
    container = host;
    return buildPopup();
}

bool BoundView::buildPopup() {
    // Goes first because it sets frameSize, which the next line copies into boundFrame.
    if (!AbstractViewLayer::init()) return false;
    boundFrame = {0, 0, frameSize.width, frameSize.height};
    initInterface();
    // While visible the popup claims every touch; its own buttons sit above
    // it and still hear theirs.
    auto blocker = engine::TouchListenerOneByOne::create();
    blocker->swallowTouches = true;
    // A hidden popup declines the touch, so it can stay in the tree without blocking the screen
    // below.
    blocker->onBegan = [this](const engine::Touch&) { return isVisible(); };
    addTouchListener(blocker);
    return true;
}

void BoundView::initInterface() {
    engine::Size window = engine::Director::instance().designSize();
    auto dim = engine::LayerColor::create({0, 0, 0, 127}, window);
    dimLayer = dim.get();
    // Both layers use order 0, so adding the dim layer first keeps it behind the panel.
    addChild(dim, 0);
    auto panel = engine::LayerColor::create({0, 0, 0, 0}, window);
    boundLayer = panel.get();
    // A centred anchor makes the panel grow and shrink about its middle.
    boundLayer->setAnchorPoint({0.5f, 0.5f});
    addChild(panel, 0);
    closeIndex = -1;
}

void BoundView::show() {
    // Also drops a close still in progress together with its closeStopped callback, so a popup
    // shown again is not reported as closed.
    boundLayer->stopAllActions();
    boundLayer->setScale(0.001f);
    // The chain's steps reach the popup, an ancestor of the panel.
    boundLayer->runAction(Sequence::create({
        ScaleTo::create(0.2f, 1.1f),
        CallFunc::create([this] { bounce1AnimationStopped(); }),
    }));
}

// Starts the second of three steps, 0.2 + 0.15 + 0.15 s in all. An override that does not call
// this one ends the bounce here, with the panel at scale 1.1.
void BoundView::bounce1AnimationStopped() {
    boundLayer->runAction(Sequence::create({
        ScaleTo::create(0.15f, 0.9f),
        CallFunc::create([this] { bounce2AnimationStopped(); }),
    }));
}

void BoundView::bounce2AnimationStopped() {
    boundLayer->runAction(Sequence::create({
        ScaleTo::create(0.15f, 1.0f),
        CallFunc::create([this] { bounceShowStopped(); }),
    }));
}

void BoundView::close() {
    // A close during the bounce-in takes over the scale from wherever it is.
    boundLayer->stopAllActions();
    // A second close during the shrink replaces the first, pending callback included, so
    // closeStopped runs once.
    boundLayer->runAction(Sequence::create({
        ScaleTo::create(0.2f, 0.001f),
        CallFunc::create([this] { closeStopped(); }),
    }));
}

void BoundView::onClick(engine::Ref* sender) {
    // Stored before the delegate hears of the press, so a delegate that calls close in response
    // gets this tag in didCloseBoundView. The press itself does not close the popup.
    if (auto* node = dynamic_cast<engine::Node*>(sender)) closeIndex = node->tag();
    if (delegate) delegate->didClickBoundView(this, sender);
}

void BoundView::onClickClose(engine::Ref* sender) {
    if (auto* node = dynamic_cast<engine::Node*>(sender)) closeIndex = node->tag();
    close();
}

namespace {
// Every button in the popup, in tree order.
void collectButtons(engine::Node& node, std::vector<engine::MenuItem*>& out) {
    for (engine::Node* child : node.children()) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(child)) out.push_back(item);
        collectButtons(*child, out);
    }
}
} // namespace

bool BoundView::onBackKey() {
    // The base method handles these three cases, in that order; the search for a single button is
    // only for popups that have none of them.
    if (topOverlay() || backButton() || BackTable::find(typeName())) {
        AbstractViewLayer::onBackKey();
    } else {
        std::vector<engine::MenuItem*> buttons;
        collectButtons(*this, buttons);
        // With two or more buttons there is no telling which one means back, so none is pressed.
        // Hidden and disabled buttons count towards the total.
        if (buttons.size() == 1) pressButton(buttons.front());
    }
    return true; // an open popup covers the screen below, whatever it did
}

void BoundView::closeStopped() {
    // With a delegate the popup stays in the tree until the delegate removes it. Without one it
    // removes itself, which may destroy it, so nothing should use its members afterwards.
    if (delegate)
        delegate->didCloseBoundView(this, closeIndex);
    else
        removeFromParent();
}
