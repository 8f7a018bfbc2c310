// The play screen's touches, flinging, and what a landed chestnut counts.
#include "App/GameApp.h"
#include "View/Play/FallLayer.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/platform/Random.h"

namespace {

// What a combo count shows and sounds like, from the highest band down.
struct ComboBand {
    int from;
    int effect;
    int background; // entry of comboBackgrounds_, -1 for no display
    float pulse;
};
// Must stay sorted from high to low, because bandOf() takes the first entry that fits. A combo of
// 17 skips 100 to 20 and gets {15, 12, 1, 1.2f}: sound 12, badge 1 and a pulse to 1.2.
constexpr ComboBand kBands[] = {
    {100, 12, 6, 2.0f}, {50, 12, 5, 2.0f}, {40, 12, 4, 1.8f}, {30, 12, 3, 1.6f},
    {20, 12, 2, 1.4f},  {15, 12, 1, 1.2f}, {10, 11, 1, 1.2f}, {8, 10, 0, 0.8f},
    {6, 9, 0, 0.8f},    {3, 8, 0, 0.8f},   {2, 7, 0, 0.8f},   {1, 7, -1, 1.0f},
};

const ComboBand& bandOf(int combo) {
    for (const ComboBand& band : kBands)
        if (combo >= band.from) return band;
    // Reached for counts below 1, so the function has a band to return for every value.
    return kBands[std::size(kBands) - 1];
}

bool isPickable(const KuriSprite& kuri, engine::Vec2 touch) {
    // The treeSprite test comes first because inHitBox() needs its position. canFling() applies
    // the same rule as KuriSprite::move(), so a picked chestnut is not refused there unless its
    // state changes during the drag.
    if (!kuri.treeSprite || kuri.isReleased || !PlayRules::canFling(kuri.kind())) return false;
    return PlayRules::inHitBox(kuri.treeSprite->position(), touch);
}

} // namespace

void FallLayer::onTouchesBegan(const std::vector<const engine::Touch*>& touches) {
    if (!isPlaying_ || touches.empty()) return;
    engine::Vec2 at = touches[0]->location;
    // Where hit boxes overlap, the chestnut that joined the tree first wins. Each miss clears the
    // earlier selection, so a touch on empty space leaves nothing selected.
    for (size_t i = 0; i < arrKuris_.size(); ++i) {
        if (isPickable(*arrKuris_[i], at)) {
            touchStart_ = at;
            selectedIndex_ = static_cast<int32_t>(i);
            return;
        }
        touchStart_ = {0, 0};
        selectedIndex_ = -1;
    }
}

void FallLayer::onTouchesEnded(const std::vector<const engine::Touch*>& touches) {
    if (!isPlaying_ || touches.empty()) return;
    // Nothing picked when the touch began.
    if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int32_t>(arrKuris_.size())) return;
    KuriSprite* kuri = arrKuris_[static_cast<size_t>(selectedIndex_)].get();
    // Flung already (a second finger lifted later): nothing more to fling.
    if (kuri->isReleased) return;

    // Only the direction of the drag counts: move() derives the velocity from the angle alone, so
    // a longer or faster drag does not throw harder.
    double angle = PlayRules::dragAngle(touchStart_, touches[0]->location);
    // move() gives speed to an existing body and does not create one, so this call has to come
    // first.
    kuri->createPsp(world_.get());
    kuri->move(angle);

    int effect = 17;
    // Sound 18 plays in 1 of 3 flings. The second draw is a new number, so 19 gets 2/9 and 17 the
    // remaining 4/9.
    if (engine::Random::next() % 3 == 0)
        effect = 18;
    else if (engine::Random::next() % 3 == 0)
        effect = 19;
    playSoundEffect(effect);
}

void FallLayer::startSerif(int line) {
    serifTimers_[static_cast<size_t>(line)] = 0;
    serifActive_[static_cast<size_t>(line)] = true;
}

void FallLayer::stopSerif(int line) {
    serifTimers_[static_cast<size_t>(line)] = 0;
    serifActive_[static_cast<size_t>(line)] = false;
}

void FallLayer::clearCombo() {
    comboLabel_->setString("");
    comboNode_->setVisible(false);
}

void FallLayer::showCombo() {
    const ComboBand& band = bandOf(combo_);
    playSoundEffect(band.effect);
    comboNode_->stopAllActions();
    // Keeps the -1 of the lowest band from being used as an index below. The sound has played by
    // now, so a first catch is heard but shows no count.
    if (combo_ < 2) {
        clearCombo();
        return;
    }
    comboNode_->setVisible(true);
    for (engine::Sprite* badge : comboBackgrounds_)
        badge->setVisible(false);
    setLabelNumber(comboLabel_, combo_);
    comboNode_->setScale(1.0f);
    comboBackgrounds_[static_cast<size_t>(band.background)]->setVisible(true);
    comboNode_->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.2f, band.pulse),
        engine::ScaleTo::create(0.2f, 1.0f),
    }));
}

void FallLayer::landKuri(KuriSprite* kuri, b2Vec2 body) {
    // Only the player's own flings count; chestnuts still in the air at a
    // month end have lost the mark.
    if (kuri->isFlung) {
        if (PlayRules::isCaught(PlayRules::basket(app->isLargeBasket), body.x)) {
            if (kuri->isDummy) {
                if (!serifActive_[2]) startSerif(1);
                playSoundEffect(4);
                combo_ = 0;
                clearCombo();
            } else {
                if (kuri->stage == 3) {
                    startSerif(0);
                    playSoundEffect(5);
                } else if (kuri->stage == 2 && kuri->isRare) {
                    // Ends rare births for later arrivals and for each chestnut restarted from now
                    // on, this one included, as restart() below gets the new value. Rare ones
                    // already hanging stay rare.
                    canSpawnRare_ = false;
                    stopSerif(1);
                    startSerif(2);
                    playSoundEffect(6);
                }
                // Raised before the result is recorded, so the catch counts itself: the fifth in a
                // row is stored with combo 5. A dummy is recorded with combo 0.
                ++combo_;
                showCombo();
            }
            app->monthResultData->increment(kuri, month_, combo_);
        } else if (!kuri->isDummy) {
            combo_ = 0;
            clearCombo();
        }
    }
    // Every landed chestnut hangs anew, whether it was caught, missed or left over from the last
    // month.
    kuri->restart(world_.get(), canSpawnRare_);
    playSoundEffect(16);
}
