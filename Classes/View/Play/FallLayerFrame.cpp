// The play screen's frame step, ripening timer and the filling of the tree.
#include "App/GameApp.h"
#include "Utils/Utils.h"
#include "View/Play/FallLayer.h"
#include "View/Play/PhysicsSprite.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/platform/Random.h"
#include "engine/render/TextureCache.h"

#include <cstdio>

namespace {

constexpr engine::Color3B kBelowQuota{255, 0, 0};
constexpr engine::Color3B kQuotaReached{255, 255, 255};
// A speech line shows for this many frames.
constexpr int kSerifFrames = 30;
constexpr const char* kTimerName = "onTimer";
// FallLayerView.cpp repeats this string to ask the scheduler whether the frame step is running, so
// the two must change together.
constexpr const char* kFrameName = "nextFrame";

} // namespace

void FallLayer::setLabelNumber(engine::Label* label, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
}

// The caller's `shown` remembers what the label reads, so the text is rebuilt on a change of value
// and not on every frame.
void FallLayer::showMoney(engine::Label* label, int32_t value, int32_t& shown) {
    if (value == shown) return;
    shown = value;
    label->setString(FormatWithCommas(value));
}

void FallLayer::nextFrame(float) {
    // Money display and quota check.
    showMoney(quotaLabel_, quota_, shownQuota_);
    int price = app->monthResultData->priceForMonth(month_);
    showMoney(priceLabel_, price, shownPrice_);
    if (price < quota_) {
        priceLabel_->setColor(kBelowQuota);
    } else {
        priceLabel_->setColor(kQuotaReached);
        // The flag lets the celebration run once a month. It stays set until monthEnd() clears it,
        // even if the price falls below the quota again and the label turns red.
        if (!isQuotaReached_) {
            isQuotaReached_ = true;
            treeNormal_->setTexture(
                engine::TextureCache::instance().addImage(imageString("res/play/tree_laugh.png")));
            priceLabel_->stopAllActions();
            priceLabel_->setScale(1.0f);
            priceLabel_->runAction(engine::Sequence::create({
                engine::ScaleTo::create(0.2f, 3.0f),
                engine::ScaleTo::create(0.1f, 1.0f),
            }));
            playSoundEffect(2);
        }
    }

    // The calendar.
    if (++dayFrameCount_ >= PlayRules::kFramesPerDay) {
        dayFrameCount_ = 0;
        gameDate_ = PlayRules::nextGameDay(gameDate_);
        // month_ still holds the old month here: if it is 4 and the date moves to 1 May, tm_mon is
        // 4 and 5 differs from 4. The return matters, since the code below would judge landings
        // and show speech lines that monthEnd() has just hidden.
        if (gameDate_.tm_mon + 1 != month_) {
            monthEnd(price);
            return;
        }
        setLabelNumber(monthLabel_, month_);
        setLabelNumber(dayLabel_, gameDate_.tm_mday);
    }

    // Chestnuts, every second frame: hanging or flying ones ripen, landed
    // ones are judged.
    if (++kuriFrameCount_ >= PlayRules::kFramesPerCheck) {
        kuriFrameCount_ = 0;
        for (size_t i = 0; i < arrKuris_.size(); ++i) {
            KuriSprite* kuri = arrKuris_[i].get();
            // Without a physics sprite the chestnut still hangs. The (0, 0) used for it must not
            // count as landed, or landKuri() would recycle it on the tree.
            b2Vec2 at = kuri->physicsSprite ? kuri->physicsSprite->getPosition() : b2Vec2(0, 0);
            if (!PlayRules::hasLanded(at)) {
                kuri->ripen();
                continue;
            }
            landKuri(kuri, at);
        }
    }

    // Speech lines; the tree is angry while any of them shows.
    bool angry = false;
    for (size_t i = 0; i < serifSprites_.size(); ++i) {
        if (serifActive_[i]) {
            // Counts 1 to 30 keep the line up; on the 31st frame it is reset and hidden.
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
    // Removing the old entry first makes a repeated start harmless, such as a return to the
    // foreground with the timer still running.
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

// These five ticks a second come on top of those from nextFrame(). At 60 frames a second that
// makes about 35, so the 21 ticks of a young chestnut take some 0.6 seconds.
void FallLayer::onTimer(float) {
    for (auto& kuri : arrKuris_)
        kuri->ripen();
}

// Fills one random free spot, then books itself again in half a second. Each spot is erased once
// used, so the chain ends when the list is empty.
void FallLayer::addKuri() {
    if (arrKuriPoses_.empty()) return;
    size_t index = engine::Random::next() % arrKuriPoses_.size();
    const auto& spot = arrKuriPoses_[index];
    engine::Vec2 at(static_cast<float>(spot.at("x") + 35), static_cast<float>(spot.at("y") + 35));
    arrKuriPoses_.erase(arrKuriPoses_.begin() + static_cast<std::ptrdiff_t>(index));

    auto kuri = KuriSprite::create();
    // init() builds batchNode and treeSprite, so it has to come before the addChild calls.
    kuri->init(at, canSpawnRare_);
    addChild(kuri->batchNode, 1, 1);
    addChild(kuri->treeSprite, 2);
    arrKuris_.push_back(kuri);
    playSoundEffect(16);
    after(0.5f, &FallLayer::addKuri);
}
