// What the play screen shows its readers: the PlayView of the play.
#include "App/GameApp.h"
#include "View/Play/FallLayer.h"
#include "View/Play/MonthResultData.h"
#include "View/Play/PhysicsSprite.h"

namespace {
// The frame step's name in the screen's scheduler (FallLayerFrame.cpp).
constexpr const char* kFrameName = "nextFrame";
} // namespace

bool FallLayer::isMonthRunning() const {
    // The flags alone are not enough: closing the popup clears isPaused_ before
    // didCloseBoundView() puts the frame step back on the scheduler.
    return isPlaying_ && !isPaused_ && !isEnded_ && isScheduled(kFrameName);
}

int FallLayer::monthMoney() const {
    return app && app->monthResultData ? app->monthResultData->priceForMonth(month_) : 0;
}

bool FallLayer::usesLargeBasket() const {
    return app && app->isLargeBasket;
}

int FallLayer::framesToMonthEnd() const {
    return PlayRules::framesToMonthEnd(gameDate_, dayFrameCount_);
}

int FallLayer::framesToNextCheck() const {
    // The number of frame steps that pass before the one that checks. With a check every 2 frames,
    // a counter of 0 gives 1 and a counter of 1 gives 0.
    return PlayRules::kFramesPerCheck - 1 - kuriFrameCount_;
}

// The index is not checked and must be below the size of arrKuris_.
PlayChestnut FallLayer::chestnut(size_t index) const {
    const KuriSprite& kuri = *arrKuris_[index];
    PlayChestnut out;
    out.kind = kuri.kind();
    out.hanging = kuri.treeSprite && !kuri.isReleased;
    out.flung = kuri.isFlung;
    out.hang = kuri.treeSprite ? kuri.treeSprite->position() : kuri.hangPoint();
    // A stage turns on the tick after this reaches 0. At stage 3 the ticks go on without a reset,
    // so the value can become negative.
    out.ticksLeftInStage = kuri.ripenTiming - kuri.ripenTicks;
    out.value = MonthResultData::pointsFor(out.kind, 0);
    // The raw body pointer is valid until restart() destroys the body on landing, so readers must
    // not keep it.
    if (const b2Body* body = kuri.physicsSprite ? kuri.physicsSprite->getBody() : nullptr)
        out.body = PlayBody{body, body->GetPosition(), body->GetAngle(), body->GetLinearVelocity(),
                            body->GetAngularVelocity()};
    return out;
}

std::optional<engine::Vec2> FallLayer::howtoButton() const {
    const engine::MenuItemSprite* ok = howtoButton_;
    if (!ok || !ok->isRunning() || !ok->isVisibleInTree() || !ok->isEnabled()) return std::nullopt;
    engine::Size size = ok->contentSize();
    return ok->convertToWorldSpace({size.width / 2, size.height / 2});
}
