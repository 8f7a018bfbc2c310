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

constexpr int kFramesPerDay = 31;
constexpr engine::Color3B kBelowQuota{255, 0, 0};
constexpr engine::Color3B kQuotaReached{255, 255, 255};
// A speech line shows for this many frames.
constexpr int kSerifFrames = 30;
constexpr const char* kTimerName = "onTimer";
constexpr const char* kFrameName = "nextFrame";

} // namespace

std::tm FallLayer::nextGameDay(const std::tm& date) {
    // One calendar day on, not 86 400 seconds on: where the clocks change,
    // a day lasts 23 or 25 hours, and a fixed number of seconds would land
    // on the same day again or jump over one. Stepping the day of the month
    // and letting mktime normalise the record (month and year ends, leap
    // years, the daylight-saving flag) follows the local calendar.
    std::tm next = date;
    next.tm_mday += 1;
    next.tm_isdst = -1;
    std::mktime(&next);
    return next;
}

void FallLayer::setLabelNumber(engine::Label* label, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
}

void FallLayer::nextFrame(float) {
    // Money display and quota check.
    quotaLabel->setString(FormatWithCommas(quota));
    int price = app->monthResultData->getResultForMonth(month).price;
    priceLabel->setString(FormatWithCommas(price));
    if (price < quota) {
        priceLabel->setColor(kBelowQuota);
    } else {
        priceLabel->setColor(kQuotaReached);
        if (!isQuotaReached) {
            isQuotaReached = true;
            treeNormal->setTexture(
                engine::TextureCache::instance().addImage(imageString("res/play/tree_laugh.png")));
            priceLabel->stopAllActions();
            priceLabel->setScale(1.0f);
            priceLabel->runAction(engine::Sequence::create({
                engine::ScaleTo::create(0.2f, 3.0f),
                engine::ScaleTo::create(0.1f, 1.0f),
            }));
            playSoundEffect(2);
        }
    }

    // The calendar.
    if (++dayFrameCount >= kFramesPerDay) {
        dayFrameCount = 0;
        gameDate = nextGameDay(gameDate);
        if (gameDate.tm_mon + 1 != month) {
            monthEnd(price);
            return;
        }
        setLabelNumber(monthLabel, month);
        setLabelNumber(dayLabel, gameDate.tm_mday);
    }

    // Chestnuts, every second frame: hanging or flying ones ripen, landed
    // ones are judged.
    if (++kuriFrameCount > 1) {
        kuriFrameCount = 0;
        for (size_t i = 0; i < arrKuris.size(); ++i) {
            KuriSprite* kuri = arrKuris[i].get();
            b2Vec2 at = kuri->physicsSprite ? kuri->physicsSprite->getPosition() : b2Vec2(0, 0);
            if (at.y >= 0) {
                kuri->ripen();
                continue;
            }
            landKuri(kuri, at);
        }
    }

    // Speech lines; the tree is angry while any of them shows.
    bool angry = false;
    for (size_t i = 0; i < serifSprites.size(); ++i) {
        if (!serifActive[i]) continue;
        if (++serifTimers[i] <= kSerifFrames) {
            angry = true;
        } else {
            serifTimers[i] = 0;
            serifActive[i] = false;
        }
    }
    for (size_t i = 0; i < serifSprites.size(); ++i)
        serifSprites[i]->setVisible(serifActive[i]);
    treeAngry->setVisible(angry);
    treeNormal->setVisible(!angry);
}

void FallLayer::startTimer() {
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
    for (auto& kuri : arrKuris)
        kuri->ripen();
}

void FallLayer::addKuri() {
    if (arrKuriPoses.empty()) return;
    size_t index = engine::Random::next() % arrKuriPoses.size();
    const auto& spot = arrKuriPoses[index];
    engine::Vec2 at(static_cast<float>(spot.at("x") + 35), static_cast<float>(spot.at("y") + 35));
    arrKuriPoses.erase(arrKuriPoses.begin() + static_cast<std::ptrdiff_t>(index));

    auto kuri = KuriSprite::create();
    kuri->init(at, canSpawnRare);
    addChild(kuri->batchNode, 1, 1);
    addChild(kuri->treeSprite, 2);
    arrKuris.push_back(kuri);
    playSoundEffect(16);
    after(0.5f, &FallLayer::addKuri);
}
