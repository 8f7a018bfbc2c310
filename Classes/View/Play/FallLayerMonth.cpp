// The old man's visits: the opening, each month end and the ending, and the
// hand-over to the result screens.
#include "App/GameApp.h"
#include "Utils/Utils.h"
#include "View/Play/FallLayer.h"
#include "View/Play/PhysicsSprite.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"

#include <cstdio>

namespace {

constexpr engine::Vec2 kOyajiShown{162, 135};
constexpr engine::Vec2 kOyajiHidden{162, -200};
constexpr engine::Vec2 kEndBalloonAt{160, 305};
constexpr engine::Vec2 kKuriEndTarget{168, 700};

engine::Texture* picture(const std::string& name) {
    return engine::TextureCache::instance().addImage(imageString(name));
}

} // namespace

// --- the old man ------------------------------------------------------------------

void FallLayer::showOyaji(void (FallLayer::*then)(), float duration) {
    // `then` carries the visit on once the slide is over. The voice is timed from the start of the
    // slide: in a 0.3 second slide it comes just after he arrives, in the ending's 0.5 second
    // slide just before.
    afterAction(oyajiSprite_, engine::MoveTo::create(duration, kOyajiShown), then);
    after(0.4f, &FallLayer::_seOyaji);
}

void FallLayer::_seOyaji() {
    playSoundEffect(PlaySound::Voice);
}

void FallLayer::hideOyaji(void (FallLayer::*then)()) {
    afterAction(oyajiSprite_, engine::MoveTo::create(0.4f, kOyajiHidden), then);
}

// --- opening ------------------------------------------------------------------------

void FallLayer::endShowOyaji0() {
    // The opening is a chain of callbacks: 0.4 seconds for the balloon to pop in, 1.6 to read it,
    // 0.4 for the old man to leave, then endHideOyaji starts the play.
    afterAction(fukidashiSprite_,
                engine::Sequence::create({
                    engine::ScaleTo::create(0.3f, 1.2f),
                    engine::ScaleTo::create(0.1f, 1.0f),
                }),
                &FallLayer::endSlideStart);
    playSoundEffect(PlaySound::Start);
}

void FallLayer::endSlideStart() {
    after(1.6f, &FallLayer::_endSlideStart);
}

void FallLayer::_endSlideStart() {
    // Scale 0 hides the balloon and is also where its next pop-in grows from.
    fukidashiSprite_->setScale(0);
    engine::Size b = fukidashiSprite_->contentSize();
    // The label sits 60 units below the balloon's middle, ready for the quota that monthEnd writes
    // into it.
    fukidashiLabel_->setPosition(b.width / 2, b.height / 2 - 60);
    hideOyaji(&FallLayer::endHideOyaji);
}

void FallLayer::endHideOyaji() {
    // He is off screen until the month's end and gets a new picture then.
    oyajiSprite_->setTexture(nullptr);
    // The sprite lets go of the opening picture first, then the cache does, so neither holds it
    // during play.
    engine::TextureCache::instance().removeTextureForKey(imageString(getOyajiUrl(0)));
    // The list must be empty before the first addKuri, so that its positions start at 0 together
    // with the model's indices.
    arrKuris_.clear();
    addKuri();

    auto pause = makeMenuItem(imageString("res/play/btn_pause.png"),
                              [this](engine::Ref* sender) { onClickPause(sender); });
    pause->setPosition(25, 72);
    pause->setName("pauseButton");
    if (engine::Node* disabled = pause->disabledImage()) disabled->setColor({255, 255, 255});
    auto menu = engine::Menu::createWithItem(pause);
    menu->setPosition(0, 0);
    addChild(menu);

    // The frame step and the ripening timer stop and start with each month and pause. The update
    // started between them runs on until handOver.
    scheduleNextFrame();
    scheduleUpdate();
    startTimer();
}

// --- month end ------------------------------------------------------------------------

void FallLayer::monthEnd(bool cleared) {
    // With both clocks stopped the calendar and the ripening stand still during the visit, and
    // isMonthRunning turns false because the frame step is no longer scheduled.
    unscheduleNextFrame();
    stopTimer();
    // nextFrame returns early in the frame that ends a month, so the tree and the speech lines are
    // reset here. Only the sprites are hidden: a line cut off after 10 frames still has 20 to show
    // when the frame step resumes.
    treeAngry_->setVisible(false);
    treeNormal_->setVisible(true);
    for (engine::Sprite* line : serifSprites_)
        line->setVisible(false);
    // A missed quota: the model lets every chestnut go and the ending follows.
    if (!cleared) return;

    const int newMonth = model_->month();
    char name[40];
    std::snprintf(name, sizeof name, "res/play/f_ok_%d.png", newMonth);
    fukidashiSprite_->setTexture(picture(name));
    fukidashiLabel_->setString(FormatWithCommas(model_->quota()));
    // The background changes in months 3, 6, 9 and 12; month 7, for example, keeps the picture set
    // in month 6.
    if (newMonth % 3 == 0) background_->setTexture(picture(seasonPicture(newMonth)));

    oyajiSprite_->setTexture(picture(getOyajiUrl(2)));
    // This starts the month's visit, about 2.3 seconds in all: 0.3 to slide in, 0.4 for the
    // balloon, 1.2 to read and 0.4 to slide out. endHideOyajiMonth then resumes the play.
    showOyaji(&FallLayer::showFukidashiMonth, 0.3f);
    playSoundEffect(PlaySound::MonthCleared);
    setLabelNumber(monthLabel_, newMonth);
    setLabelNumber(dayLabel_, model_->gameDate().tm_mday);
}

void FallLayer::showFukidashiMonth() {
    afterAction(fukidashiSprite_,
                engine::Sequence::create({
                    engine::ScaleTo::create(0.3f, 1.2f),
                    engine::ScaleTo::create(0.1f, 1.0f),
                }),
                &FallLayer::didShowFukidashiMonth);
}

void FallLayer::didShowFukidashiMonth() {
    after(1.2f, &FallLayer::_didShowFukidashiMonth);
}

void FallLayer::_didShowFukidashiMonth() {
    fukidashiSprite_->setScale(0);
    hideOyaji(&FallLayer::endHideOyajiMonth);
}

void FallLayer::endHideOyajiMonth() {
    // The model resumes before the clocks do, so the first frame step and ripening already find a
    // running month.
    model_->resumeMonth();
    // Undoes the laughing picture that quotaReached may have set.
    treeNormal_->setTexture(picture("res/play/tree_normal.png"));
    scheduleNextFrame();
    startTimer();
}

// --- ending ------------------------------------------------------------------------------

void FallLayer::doEnd(bool) {
    engine::log("doEnd");
    unscheduleNextFrame();
    stopTimer();
    // The model has let every chestnut go, each with a new body.
    for (auto& kuri : arrKuris_) {
        // createPsp hands the sprite the body the chestnut holds now, so the model must have made
        // the new bodies before this event. fall then swaps the hanging picture for the flying
        // one.
        kuri->createPsp();
        kuri->fall();
    }
    playSoundEffect(PlaySound::MonthFailed);
    oyajiSprite_->setTexture(picture(getOyajiUrl(1)));
    fukidashiSprite_->setTexture(picture("res/play/f_angry.png"));
    fukidashiSprite_->setPosition(kEndBalloonAt);
    fukidashiLabel_->setVisible(false);
    // The update is still scheduled, so the chestnuts drop during this wait. From here to handOver
    // the ending takes about 4 seconds: 0.7 waiting, 0.5 sliding, 0.3 for the balloon, 1.5 to read
    // and 1.0 for the last chestnut.
    after(0.7f, &FallLayer::_doEnd);
}

void FallLayer::_doEnd() {
    playSoundEffect(PlaySound::EndVoice);
    showOyaji(&FallLayer::showFukidashiEnd, 0.5f);
    // Pictures on screen keep theirs; the rest of the cache goes.
    engine::Director::instance().purgeCachedData();
    engine::TextureCache::instance().removeAllTextures();
}

void FallLayer::showFukidashiEnd() {
    engine::log("FallLayer::showFukidashiEnd");
    afterAction(fukidashiSprite_,
                engine::Sequence::create({
                    engine::ScaleTo::create(0.2f, 1.2f),
                    engine::ScaleTo::create(0.1f, 1.0f),
                }),
                &FallLayer::didShowFukidashiEnd);
    for (auto& kuri : arrKuris_) {
        // The nodes only leave the screen; each KuriSprite still holds references to them, so its
        // pointers stay valid.
        if (kuri->treeSprite) kuri->treeSprite->removeFromParent();
        if (kuri->physicsSprite) kuri->physicsSprite->removeFromParent();
        if (kuri->batchNode) kuri->batchNode->removeFromParent();
    }
}

void FallLayer::didShowFukidashiEnd() {
    after(1.5f, &FallLayer::_didShowFukidashiEnd);
}

void FallLayer::_didShowFukidashiEnd() {
    fukidashiSprite_->setScale(0);
    // The old man stays up.
    endHideOyajiEnd();
}

void FallLayer::endHideOyajiEnd() {
    afterAction(kuriEndSprite_, engine::MoveTo::create(1.0f, kKuriEndTarget), &FallLayer::handOver);
    playSoundEffect(PlaySound::EndChestnut);
}

void FallLayer::handOver() {
    unscheduleUpdate();
    // What this play caught is what the result screens show.
    session().monthResultData = model_->tally();
    // The tally is stored in the session before the screen is disposed of, and the result screen
    // opens last because it reads that tally.
    dispos();
    app->showResult();
}

// --- what the model did ------------------------------------------------------------------

void FallLayer::onPlayEvent(const PlayEvent& event) {
    using Kind = PlayEvent::Kind;
    switch (event.kind) {
    case Kind::QuotaReached:
        quotaReached();
        break;
    case Kind::Day:
        setLabelNumber(monthLabel_, model_->month());
        setLabelNumber(dayLabel_, model_->gameDate().tm_mday);
        break;
    case Kind::MonthEnded:
        monthEnd(event.cleared);
        break;
    case Kind::PlayEnded:
        doEnd(false);
        break;
    case Kind::Caught:
        showCatch(event);
        break;
    case Kind::Missed:
        // A miss that breaks no combo changes nothing on screen.
        if (event.comboBroken) clearCombo();
        break;
    case Kind::Landed:
        arrKuris_[event.index]->restart();
        playSoundEffect(PlaySound::Grow);
        break;
    case Kind::Grew:
        // The picture is chosen from the chestnut's current state, so the model has to change the
        // stage before it sends this event.
        arrKuris_[event.index]->showPicture();
        break;
    }
}
