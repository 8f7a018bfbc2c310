// The summary screen's build, best price, layout, landing bounce and timers.
#include "View/Result/Result2Scene.h"

#include "App/GameApp.h"
#include "App/PromptPacing.h"
#include "Native/Native.h"
#include "Utils/Utils.h"
#include "View/Result/BestPrice.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/node/Menu.h"

#include <cmath>

namespace {
constexpr engine::Color3B kPriceRed{254, 0, 0};
constexpr const char* kFont = "Marker Felt.ttf";
constexpr const char* kPageView = "/kuri/result";

// Above the front picture once the screen has entered.
constexpr int kFrontZ = 9;
constexpr float kLandSeconds = 0.6f;
// Takes the chestnut from its start at frame y −300 to its landing place at 350.
constexpr float kFallBy = 650;
constexpr float kBounceStepSeconds = 0.1f;
constexpr float kFirstAmplitude = 15;
// Each bounce is 0.6 times the one before: 15, 9, 5.4, 3.24, 1.94, 1.17, 0.70, 0.42.
constexpr float kDamping = 0.6f;
constexpr float kBounceEnd = 0.5f;
// The buttons and labels come with the first bounce at or below this.
constexpr float kShowAtAmplitude = 6;
constexpr float kButtonsSeconds = 0.7f;
// The buttons are 116 high, so they come to rest with their lower edge at 523, just inside the
// 524-high screen area.
constexpr float kButtonsRestY = 407;
constexpr float kLabelSeconds = 0.2f;
constexpr float kOyajiRiseSeconds = 0.2f;
constexpr float kBadgeBlinkSeconds = 0.7f;
constexpr float kJiggleSeconds = 0.1f;
constexpr float kJiggle = 2;
constexpr const char* kBadgeTimer = "onTimer";
constexpr const char* kOyajiTimer = "onTimerOyaji";
} // namespace

Result2Scene::~Result2Scene() {
    // Counterpart of adsShowBanner2 in onEnter; the banner belongs to the host and would not go
    // away with this layer's nodes.
    Native::adsHideBanner2();
}

bool Result2Scene::init() {
    if (!AbstractResultLayer::init()) return false;
    bgNumber = 2;
    bestPrice = 0;
    // Marks that the landing has been started, so that a later entry does not drop the chestnut
    // again.
    landed = false;
    thanksCount = 0;
    hidesBanner = true;
    return true;
}

ButtonEx* Result2Scene::addButton(const char* picture, engine::Rect frame,
                                  void (Result2Scene::*handler)(engine::Ref*)) {
    auto button = ButtonEx::create(
        imageString(picture), [this, handler](engine::Ref* sender) { (this->*handler)(sender); },
        ButtonSeClick, {});
    // Each button gets a menu of its own, so its drawing order against other pictures is that of
    // the menu, the button's parent.
    contentLayer->addChild(menuAtOrigin(button.get()));
    setPositionFrame(button.get(), frame);
    return button.get();
}

engine::Label* Result2Scene::addPriceLabel(int value, float size, engine::Rect frame) {
    auto label =
        engine::Label::createWithTTF(FormatWithCommas(value), kFont, size, frame.size,
                                     engine::TextHAlign::Center, engine::TextVAlign::Center);
    label->setColor(kPriceRed);
    addChild(label);
    setPositionFrame(label.get(), frame);
    // Hidden and doubled, growing down to size from the middle of its
    // bottom edge when it comes in.
    label->setOpacity(0);
    label->setScale(2.0f);
    label->setAnchorPoint({0.5f, 0});
    return label.get();
}

void Result2Scene::onEnter() {
    // Taken before the base call, which sets kuriSprite and would hide that this is the first
    // entry.
    bool first = kuriSprite == nullptr;
    AbstractResultLayer::onEnter();
    if (!first) return;
    // His resting place in frame coordinates. didLabel raises him to it, startTimerOyaji puts him
    // back on it, and the balloon's first frame is derived from it.
    oyajiX = 265;
    oyajiY = 132;
    // 100 below his resting place, behind the front picture.
    oyajiButton =
        addButton("res/result/oyaji_2.png", {265, 232, 46, 67}, &Result2Scene::onClickOyaji);
    oyajiButton->setName("oyajiButton");
    // Added after his button and before the others, so it covers him while the buttons that follow
    // are drawn above it.
    addPicture("res/result/bg_front.png", {0, 55, 320, 469});
    appliButton =
        addButton("res/result/btn_appli.png", {78, 300, 164, 58}, &Result2Scene::onClickAppli);
    appliButton->setName("appliButton");
    addButton("res/result/btn_line.png", {265, 57, 52, 52}, &Result2Scene::onClickLine);

    price = session().monthResultData.total.price;
    // The stored best must be read before saveBestSelf below overwrites it. With 100 stored, a
    // price of 120 gives a new record and a best of 120, while a price of 80 leaves 100.
    BestPrice best = BestPrice::decide(price, app->getBestSelf());
    newRecord = best.newRecord;
    bestPrice = best.best;
    // The badge exists for a new record alone; otherwise updateSprite is not set here, which is
    // why onTimer tests it.
    if (newRecord) {
        updateSprite = addPicture("res/result/update.png", {25, 115, 75, 75});
        updateSprite->setVisible(false);
        updateSprite->setName("updateSprite");
        app->saveBestSelf(price);
    }

    priceLabel = addPriceLabel(price, 34, {73, 102, 163, 32});
    bestLabel = addPriceLabel(bestPrice, 26, {94, 184, 117, 27});
    priceLabel->setName("priceLabel");
    bestLabel->setName("bestLabel");
    // Below the visible area until they slide in.
    retryButton =
        addButton("res/result/btn_retry.png", {6, 600, 120, 116}, &Result2Scene::onClickRetry);
    titleButton =
        addButton("res/result/btn_title.png", {191, 600, 120, 116}, &Result2Scene::onClickTitle);
    retryButton->setName("retryButton");
    titleButton->setName("titleButton");
    thanksSprite = addPicture("res/result/thanks.png", {static_cast<float>(oyajiX - 130),
                                                        static_cast<float>(oyajiY + 80), 135, 51});
    thanksSprite->setVisible(false);
    thanksSprite->setName("thanksSprite");
    float height = getPositionFrame(kuriSprite).size.height;
    // With a height of 107 the chestnut waits at y −300, far above the screen, until the
    // transition has finished.
    kuriSprite->setPosition(framePositionAtY(kuriSprite, -193 - height));
    Native::adsShowBanner2();
}

void Result2Scene::onEnterTransitionDidFinish() {
    AbstractResultLayer::onEnterTransitionDidFinish();
    // The steps from here down to the test of landed run at every entry, so each one advances the
    // ad cycle. The new count is stored before an interstitial is requested.
    AdCycleDecision ad = advanceResultAdCycle(app->getResultAdCount());
    app->saveResultAdCount(ad.store);
    if (ad.interstitial) Native::adsInterstitial();
    // Equality covers a tie as well as a new record: with a best of 100, a play of 100 is reported
    // and one of 80 is not.
    if (bestPrice == price) Native::gcReportScore(bestPrice);

    // Until now the chestnut, added before the front picture, lay behind it; raised, it lands in
    // front.
    kuriSprite->setLocalZOrder(kFrontZ);
    // The order is set on the menu around the button, because that menu is the sibling of the
    // front picture.
    titleButton->parent()->setLocalZOrder(kFrontZ);
    retryButton->parent()->setLocalZOrder(kFrontZ);
    app->sendTrackPageview(kPageView);
    stopTimer();
    stopTimerOyaji();
    // On a later entry the fall is skipped and his jiggle starts again straight away.
    if (landed) {
        startTimerOyaji();
        return;
    }
    landed = true;
    afterAction(kuriSprite,
                engine::MoveTo::create(kLandSeconds, framePositionBy(kuriSprite, 0, kFallBy)),
                &Result2Scene::didFallKuri);
}

// --- landing bounce ------------------------------------------------------------------

void Result2Scene::moveKuri(float dy, void (Result2Scene::*next)()) {
    // The target is worked out from where the chestnut stands when the step starts, so a step up
    // and a step down of equal size bring it back to its place.
    afterAction(kuriSprite,
                engine::MoveTo::create(kBounceStepSeconds, framePositionBy(kuriSprite, 0, dy)),
                next);
}

void Result2Scene::didFallKuri() {
    // Both values are reset before _land_up, which starts the bounce from them.
    bounceAmplitude = kFirstAmplitude;
    labelsShown = false;
    _land_up();
    app->playSoundEffect(GameSound::Land);
}

void Result2Scene::_land_up() {
    moveKuri(-bounceAmplitude, &Result2Scene::_land_down);
}

void Result2Scene::_land_down() {
    // Ends the bounce: seven steps down are made, for 15 to 0.70, and the eighth call finds 0.42
    // and starts nothing more.
    if (bounceAmplitude <= kBounceEnd) return;
    moveKuri(bounceAmplitude, &Result2Scene::_land_up);
    // Shrunk after the step down has been set up, because that step must undo the step up before
    // it at the same size.
    bounceAmplitude *= kDamping;
    // The first step down leaves 9, still above 6; the second leaves 5.4 and brings everything in,
    // 0.3 s after the landing. labelsShown keeps the later, smaller bounces from repeating it.
    if (bounceAmplitude > kShowAtAmplitude || labelsShown) return;
    labelsShown = true;
    titleButton->runAction(
        engine::MoveTo::create(kButtonsSeconds, framePositionAtY(titleButton, kButtonsRestY)));
    // Both buttons move for the same time, so a callback on one of them is enough to mark the
    // arrival of the pair.
    afterAction(
        retryButton,
        engine::MoveTo::create(kButtonsSeconds, framePositionAtY(retryButton, kButtonsRestY)),
        &Result2Scene::didBtn);
    app->playSoundEffect(GameSound::Money);
    // Undoes the zero opacity and double scale given by addPriceLabel. Each call builds a new
    // action, so the two labels do not share one.
    auto comeIn = [] {
        return engine::Spawn::create({
            engine::ScaleTo::create(kLabelSeconds, 1.0f),
            engine::FadeTo::create(kLabelSeconds, 255),
        });
    };
    priceLabel->runAction(comeIn());
    afterAction(bestLabel, comeIn(), &Result2Scene::didLabel);
}

void Result2Scene::didLabel() {
    // The badge starts hidden and its first toggle comes 0.7 s from now; after that it is shown
    // and hidden for 0.7 s each.
    if (newRecord) startTimer();
    engine::Rect frame = getPositionFrame(oyajiButton);
    // The size is kept and the origin replaced, which lifts him from y 232 to 132, out from behind
    // the front picture.
    frame.origin = {static_cast<float>(oyajiX), static_cast<float>(oyajiY)};
    afterAction(oyajiButton,
                engine::MoveTo::create(kOyajiRiseSeconds, getPositionFrame(oyajiButton, frame)),
                &Result2Scene::didOyaji);
}

void Result2Scene::didOyaji() {
    startTimerOyaji();
}

// --- timers --------------------------------------------------------------------------------

void Result2Scene::startTimer() {
    // Removing the old timer first keeps a repeated start from leaving two blinks under way, which
    // could cancel each other out.
    stopTimer();
    schedule([this](float dt) { onTimer(dt); }, kBadgeTimer, kBadgeBlinkSeconds);
}

void Result2Scene::stopTimer() {
    unschedule(kBadgeTimer);
}

void Result2Scene::onTimer(float) {
    if (updateSprite) updateSprite->setVisible(!updateSprite->isVisible());
}

void Result2Scene::startTimerOyaji() {
    stopTimerOyaji();
    // The first step goes up, so he alternates between y 130 and 132. Phase and place must be
    // reset together: stopped at 130 and restarted with the phase alone, he would swing between
    // 128 and 130.
    jigglePhase = true;
    engine::Rect frame = getPositionFrame(oyajiButton);
    setPositionFrame(oyajiButton, {static_cast<float>(oyajiX), static_cast<float>(oyajiY),
                                   frame.size.width, frame.size.height});
    schedule([this](float dt) { onTimerOyaji(dt); }, kOyajiTimer, kJiggleSeconds);
}

void Result2Scene::stopTimerOyaji() {
    unschedule(kOyajiTimer);
}

void Result2Scene::onTimerOyaji(float) {
    // Counts ticks of 0.1 s: a count of 10 shows the balloon for ten ticks, about one second, and
    // the next tick hides it.
    if (thanksCount < 1) {
        thanksSprite->setVisible(false);
    } else {
        thanksSprite->setVisible(true);
        --thanksCount;
    }
    engine::Rect frame = getPositionFrame(oyajiButton);
    // His frames are whole numbers; reading them back to the nearest one
    // keeps float error from walking him away over a long stay.
    int x = static_cast<int>(std::lround(frame.origin.x));
    // A plain cast would cut 131.9999 down to 131, and the loss would add up tick after tick.
    int y = static_cast<int>(std::lround(frame.origin.y));
    y = jigglePhase ? y - static_cast<int>(kJiggle) : y + static_cast<int>(kJiggle);
    jigglePhase = !jigglePhase;
    setPositionFrame(oyajiButton, {static_cast<float>(x), static_cast<float>(y), frame.size.width,
                                   frame.size.height});
    // The balloon follows his new place at every tick, even while hidden, so it is in position
    // when shown: with him at (265, 130) it stands at (135, 110).
    engine::Rect balloon = getPositionFrame(thanksSprite);
    setPositionFrame(thanksSprite, {static_cast<float>(x - 130), static_cast<float>(y - 20),
                                    balloon.size.width, balloon.size.height});
}
