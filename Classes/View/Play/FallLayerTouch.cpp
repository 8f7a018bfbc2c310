// The play screen's touches, and what the model's catches look and sound like.
#include "App/GameApp.h"
#include "Model/ComboBand.h"
#include "View/Play/FallLayer.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

void FallLayer::onTouchesBegan(const std::vector<const engine::Touch*>& touches) {
    if (touches.empty()) return;
    // Only the first touch of a batch counts, here and in onTouchesEnded, so the model follows one
    // finger.
    model_->touchBegan(touches[0]->location);
}

void FallLayer::onTouchesEnded(const std::vector<const engine::Touch*>& touches) {
    if (touches.empty()) return;
    int index = model_->touchEnded(touches[0]->location);
    if (index < 0) return;
    KuriSprite* kuri = arrKuris_[static_cast<size_t>(index)].get();
    // The flying sprite has to exist before move, which makes it visible in place of the hanging
    // one.
    kuri->createPsp();
    // The model flings only what can be flung; anything else just got a body.
    if (PlayRules::canFling(kuri->state().kind())) kuri->move();

    PlaySound effect = PlaySound::Fling;
    // The second draw happens only when the first fails, so the high sound has a chance of 1/3,
    // the low one 2/9 and the plain one 4/9.
    if (engine::Random::next() % 3 == 0)
        effect = PlaySound::FlingHigh;
    else if (engine::Random::next() % 3 == 0)
        effect = PlaySound::FlingLow;
    playSoundEffect(effect);
}

void FallLayer::startSerif(int line) {
    // Restarting the count gives a line that is already showing its full time again.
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

void FallLayer::showCombo(int combo) {
    const ComboBand& band = ComboBand::of(combo);
    playSoundEffect(band.effect);
    comboNode_->stopAllActions();
    // A combo of 1 still plays its band's sound, but the number and badge appear only from 2 on.
    if (combo < 2) {
        clearCombo();
        return;
    }
    comboNode_->setVisible(true);
    for (engine::Sprite* badge : comboBackgrounds_)
        badge->setVisible(false);
    setLabelNumber(comboLabel_, combo);
    // The pulse stopped above may have left the node enlarged, so it is set back before the next
    // one.
    comboNode_->setScale(1.0f);
    comboBackgrounds_[static_cast<size_t>(band.background)]->setVisible(true);
    comboNode_->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.2f, band.pulse),
        engine::ScaleTo::create(0.2f, 1.0f),
    }));
}

void FallLayer::showCatch(const PlayEvent& caught) {
    if (caught.chestnut.dummy) {
        if (!serifActive_[2]) startSerif(1);
        playSoundEffect(PlaySound::DummyCaught);
        clearCombo();
    } else {
        // An over-ripe chestnut speaks and sounds different but still counts for the combo; only a
        // dummy clears it.
        if (caught.chestnut.stage == 3) {
            startSerif(0);
            playSoundEffect(PlaySound::OverRipeCaught);
        } else if (caught.chestnut.stage == 2 && caught.chestnut.rare) {
            stopSerif(1);
            startSerif(2);
            playSoundEffect(PlaySound::RareCaught);
        }
        showCombo(caught.combo);
    }
    const int total = model_->tally().total.price;
    engine::log("price: %d", total);
    engine::log("arrResultDatas month(%d): %d", model_->month() - 1, total);
}
