/*
 * Moves the start buttons through their phases in one direction: each step changes the phase only
 * when the one before it is current, and only drawn() goes back to the first.
 */
#include "View/Top/StartButtons.h"

void StartButtons::drawn() {
    phase_ = Phase::Built;
    animateNormal_ = animateLarge_ = true;
    bounceCount_ = 0;
}

bool StartButtons::beginLanding() {
    // A title shown again (after the app list) keeps its buttons where they are.
    if (phase_ != Phase::Built || !(animateNormal_ || animateLarge_)) return false;
    phase_ = Phase::Landing;
    return true;
}

void StartButtons::landed() {
    animateNormal_ = animateLarge_ = false;
    if (phase_ == Phase::Landing) phase_ = Phase::Stamping;
}

void StartButtons::stamped() {
    if (phase_ == Phase::Stamping) phase_ = Phase::Ready;
}

bool StartButtons::beginStart(Basket basket) {
    if (phase_ != Phase::Ready) return false;
    phase_ = Phase::Starting;
    (basket == Basket::Normal ? animateNormal_ : animateLarge_) = true;
    // The shake shares this counter with the landing hops, which left it at 4.
    bounceCount_ = 0;
    return true;
}
