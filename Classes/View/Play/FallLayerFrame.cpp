// The play screen's clocks that run its model, and the filling of the tree.
#include "App/GameApp.h"
#include "Utils/Utils.h"
#include "View/Play/FallLayer.h"
#include "View/Play/PhysicsSprite.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/render/TextureCache.h"

#include <cstdio>

namespace {

constexpr engine::Color3B kBelowQuota{255, 0, 0};
constexpr engine::Color3B kQuotaReached{255, 255, 255};
// A speech line shows for this many frames.
constexpr int kSerifFrames = 30;
constexpr const char* kTimerName = "onTimer";
constexpr const char* kFrameName = "nextFrame";

} // namespace

// Sixteen bytes hold any 32-bit int: the longest, -2147483648, takes 11 characters and the
// terminator.
void FallLayer::setLabelNumber(engine::Label* label, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
}

void FallLayer::showMoney(engine::Label* label, int32_t value, int32_t& shown) {
    // The caller's cached value spares formatting and setting the label again in every frame where
    // the amount stands still.
    if (value == shown) return;
    shown = value;
    label->setString(FormatWithCommas(value));
}

void FallLayer::nextFrame(float) {
    // Money display and quota check.
    const int quota = model_->quota();
    const int price = model_->monthMoney();
    showMoney(quotaLabel_, quota, shownQuota_);
    showMoney(priceLabel_, price, shownPrice_);
    // Reaching the quota exactly counts: with a quota of 500, 499 shows red and 500 white.
    priceLabel_->setColor(price < quota ? kBelowQuota : kQuotaReached);

    // The calendar and the chestnuts; nothing more in a frame that ends the month.
    if (!model_->frameStep()) return;

    // Speech lines; the tree is angry while any of them shows.
    bool angry = false;
    for (size_t i = 0; i < serifSprites_.size(); ++i) {
        if (serifActive_[i]) {
            // The count rises before the test, so a line started at 0 shows for counts 1 to 30 and
            // goes at 31. Only this step counts, so a pause freezes the time left.
            if (++serifTimers_[i] <= kSerifFrames) {
                angry = true;
            } else {
                serifTimers_[i] = 0;
                serifActive_[i] = false;
            }
        }
        serifSprites_[i]->setVisible(serifActive_[i]);
    }
    treeAngry_->setVisible(angry);
    treeNormal_->setVisible(!angry);
}

void FallLayer::startTimer() {
    // Dropping a running timer first keeps a repeated start from leaving two, which would ripen
    // the chestnuts twice as fast.
    unschedule(kTimerName);
    schedule([this](float dt) { onTimer(dt); }, kTimerName, 0.2f);
}

void FallLayer::stopTimer() {
    unschedule(kTimerName);
}

void FallLayer::scheduleNextFrame() {
    schedule([this](float dt) { nextFrame(dt); }, kFrameName);
}

void FallLayer::unscheduleNextFrame() {
    unschedule(kFrameName);
}

void FallLayer::onTimer(float) {
    model_->ripenAll();
}

void FallLayer::quotaReached() {
    // The laughing picture stays until endHideOyajiMonth puts the normal one back.
    treeNormal_->setTexture(
        engine::TextureCache::instance().addImage(imageString("res/play/tree_laugh.png")));
    priceLabel_->stopAllActions();
    // A stopped pulse can leave the label enlarged, so the new one starts from normal size.
    priceLabel_->setScale(1.0f);
    priceLabel_->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.2f, 3.0f),
        engine::ScaleTo::create(0.1f, 1.0f),
    }));
    playSoundEffect(PlaySound::QuotaReached);
}

void FallLayer::addKuri() {
    int index = model_->addKuri();
    // A negative index means the model added none. It also ends the chain, since each success
    // books the next call half a second later.
    if (index < 0) return;
    auto kuri = KuriSprite::create(model_->kuri(static_cast<size_t>(index)));
    addChild(kuri->batchNode, 1, 1);
    addChild(kuri->treeSprite, 2);
    // The position in arrKuris_ has to equal the model's index, because touches and play events
    // look chestnuts up by it.
    arrKuris_.push_back(kuri);
    playSoundEffect(PlaySound::Grow);
    after(0.5f, &FallLayer::addKuri);
}
