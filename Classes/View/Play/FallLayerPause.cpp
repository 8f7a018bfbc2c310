// The play screen's pause popup and its reaction to background and foreground.
#include "App/GameApp.h"
#include "View/Play/FallLayer.h"
#include "View/Play/PauseAlert.h"
#include "engine/node/Menu.h"

void FallLayer::onClickPause(engine::Ref*) {
    // Not during a month end or the ending, and never twice.
    if (!model_ || model_->isEnded() || isPaused_ || !model_->isPlaying()) return;
    isPaused_ = true;
    app->playSoundEffect(GameSound::Click);
    auto alert = PauseAlert::create();
    if (alert) {
        addChild(alert, 100);
        alert->show();
        alert->setDelegate(this);
    }
    // The physics step goes on: a chestnut in the air keeps falling and is
    // judged when the frame step resumes.
    unscheduleNextFrame();
    stopTimer();
}

void FallLayer::didClickBoundView(BoundView* view, engine::Ref*) {
    view->close();
    isPaused_ = false;
}

void FallLayer::didCloseBoundView(BoundView* view, int index) {
    view->removeFromParent();
    if (index == 1) {
        app->showMain();
    } else if (index == 0) {
        app->showFall();
    } else {
        scheduleNextFrame();
        startTimer();
    }
}

void FallLayer::applicationDidEnterBackground() {
    stopTimer();
}

void FallLayer::applicationWillEnterForeground() {
    startTimer();
}

bool FallLayer::holdsInput() const {
    // The opening, a month's end and the ending: the old man speaks, and a
    // back asked for meanwhile waits for the play (or the next screen).
    return model_ && !howtoButton_ && !isPaused_ && !model_->isMonthRunning();
}
