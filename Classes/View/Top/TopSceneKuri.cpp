// The title's basket display: the start buttons over their baskets, their
// landing when the title appears, and the start of a play.
#include "App/GameApp.h"
#include "Utils/Utils.h"
#include "View/Top/TopScene.h"
#include "View/UI/ButtonEx.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/node/Sprite.h"
#include "engine/platform/Log.h"

using Basket = StartButtons::Basket;

namespace {
// Frame y of a start button waiting above the screen (or thrown off it), and at rest.
constexpr float kWaitingY = -320;
constexpr float kRestY = 215;
constexpr float kDropSeconds = 0.2f;
constexpr float kStep = 4;
constexpr float kStepPause = 0.1f;
constexpr float kTagStartScale = 10;
constexpr float kStampSeconds = 0.3f;
// A disabled start button looks exactly like an enabled one.
constexpr engine::Color3B kDisabledTint{255, 255, 255};
constexpr int kLandSound = 8;
// The collection button's frame, shared with the hidden-collection button,
// and the height of the collection sign at its top.
constexpr engine::Rect kCollectionFrame{196, 333, 117, 185};
constexpr float kCollectionSignHeight = 78;
} // namespace

void TopScene::drawKuri() {
    buttons.drawn();
    // Over the collection button, on exactly its frame: a press there opens
    // the hidden collection.
    addButton(imageString("res/top/ver_2/btn_ura_collection.png"), kCollectionFrame,
              &TopScene::onClickUraCollection);
    // Its picture paints only the lower plank of that frame; the collection
    // sign above it takes its own presses again, or the collection could
    // never be opened from the title.
    addButton("",
              {kCollectionFrame.origin.x, kCollectionFrame.origin.y, kCollectionFrame.size.width,
               kCollectionSignHeight},
              &TopScene::onClickCollection)
        ->setName("collectionSign");
    rightBasket = addSprite("res/top/ver_2/zaru.png", {168, 232, 140, 85});
    leftBasket = addSprite("res/top/ver_2/zaru.png", {9, 232, 140, 85});
    normalPlayButton = addButton(imageString("res/top/ver_2/kuri_normal.png"),
                                 {29, kWaitingY, 101, 75}, &TopScene::onClickPlayNormal);
    largePlayButton = addButton(imageString("res/top/ver_2/kuri_large.png"),
                                {188, kWaitingY, 101, 75}, &TopScene::onClickPlayLarge);
    for (ButtonEx* b : {normalPlayButton, largePlayButton})
        if (engine::Node* disabled = b->disabledImage()) disabled->setColor(kDisabledTint);
    normalPlayButton->setName("normalPlayButton");
    largePlayButton->setName("largePlayButton");
    normalTag = addSprite("res/top/ver_2/huda_normal.png", {10, 289, 135, 45});
    largeTag = addSprite("res/top/ver_2/huda_large.png", {170, 289, 135, 45});
    for (engine::Sprite* tag : {normalTag, largeTag}) {
        tag->setScale(kTagStartScale);
        tag->setOpacity(0);
    }
    normalTag->setName("normalTag");
    largeTag->setName("largeTag");
    leftBasket->setName("leftBasket");
    rightBasket->setName("rightBasket");
    addSprite("res/top/kuri_front.png", {0, 383, 320, 141});
}

ButtonEx* TopScene::flagged(Basket basket) const {
    if (!buttons.animates(basket)) return nullptr;
    return basket == Basket::Normal ? normalPlayButton : largePlayButton;
}

void TopScene::setStartButtonsEnabled(bool enabled) {
    normalPlayButton->setEnabled(enabled);
    largePlayButton->setEnabled(enabled);
}

void TopScene::jumpFlagged(float dy) {
    for (Basket basket : {Basket::Normal, Basket::Large}) {
        if (ButtonEx* b = flagged(basket)) {
            engine::Rect frame = getPositionFrame(b);
            frame.origin.y += dy;
            setPositionFrame(b, frame);
        }
    }
}

void TopScene::moveFlaggedTo(float y, void (TopScene::*then)()) {
    // The moves start together and end in the same frame. Actions run in
    // the order they were started, so the step started after the last move
    // runs when every move has reached its end.
    ButtonEx* moving[2] = {flagged(Basket::Normal), flagged(Basket::Large)};
    ButtonEx* last = moving[1] ? moving[1] : moving[0];
    for (ButtonEx* b : moving) {
        if (!b) continue;
        engine::Rect now = getPositionFrame(b);
        auto move = engine::MoveTo::create(
            kDropSeconds, getPositionFrame(b, {now.origin.x, y, now.size.width, now.size.height}));
        if (b != last) {
            b->runAction(move);
            continue;
        }
        afterAction(b, move, then);
    }
}

// --- landing ------------------------------------------------------------------------

void TopScene::land() {
    if (!buttons.beginLanding()) return;
    setStartButtonsEnabled(false);
    if (buttons.animates(Basket::Normal)) {
        normalTag->setScale(kTagStartScale);
        normalTag->setOpacity(0);
    }
    if (buttons.animates(Basket::Large)) {
        largeTag->setScale(kTagStartScale);
        largeTag->setOpacity(0);
    }
    moveFlaggedTo(kRestY, &TopScene::didAppear);
}

void TopScene::didAppear() {
    app->playSoundEffect(kLandSound);
    buttons.dropped();
    _after_land_up();
}

void TopScene::_after_land_up() {
    jumpFlagged(-kStep);
    after(kStepPause, &TopScene::_after_land_down);
}

void TopScene::_after_land_down() {
    bool more = buttons.hopEnded();
    jumpFlagged(kStep);
    if (more) {
        after(kStepPause, &TopScene::_after_land_up);
        return;
    }
    buttons.landed();
    auto stamp = [] {
        return engine::Spawn::create({engine::FadeTo::create(kStampSeconds, 255),
                                      engine::ScaleTo::create(kStampSeconds, 1)});
    };
    afterAction(largeTag, stamp(), &TopScene::didHuda);
    normalTag->runAction(stamp());
}

void TopScene::didHuda() {
    buttons.stamped();
    setStartButtonsEnabled(true);
}

// --- start ----------------------------------------------------------------------------

void TopScene::startPlay(Basket basket) {
    if (!buttons.beginStart(basket)) return;
    bool large = basket == Basket::Large;
    engine::log(large ? "onClickPlayLarge" : "onClickPlayNormal");
    showBanner(false);
    session().isLargeBasket = large;
    trackClick(large ? "play_large" : "play");
    // Both buttons stop taking presses (they look the same disabled): the
    // play is requested once, whichever button is pressed next.
    setStartButtonsEnabled(false);
    shake(
        StartButtons::kSteps, kStepPause, [this] { _pre_open_up(); }, [this] { _pre_open_down(); },
        [this] { flyFlagged(); });
}

void TopScene::_pre_open_up() {
    jumpFlagged(kStep);
}

void TopScene::_pre_open_down() {
    jumpFlagged(-kStep);
}

void TopScene::flyFlagged() {
    app->playSoundEffect(GameSound::Fly);
    moveFlaggedTo(kWaitingY, &TopScene::didPreOpen);
}

void TopScene::didPreOpen() {
    app->showFall();
}
