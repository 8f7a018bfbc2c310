/*
 * Passes the built-in player's touches on to the touch dispatcher, one for each turn.
 * beforeFrame() opens the turn, and a touch call made after the first gets false until the next
 * one.
 */
#include "engine/sim/LiveAutoplay.h"

#include "engine/director/Director.h"
#include "engine/sim/Autoplayer.h"
#include "engine/touch/TouchDispatcher.h"

namespace engine::headless {

void LiveAutoplay::beforeFrame() {
    // Cleared before the player runs, since its frame() calls back into the touch methods below.
    queued_ = false;
    player_.frame(*this);
}

int64_t LiveAutoplay::frame() const {
    return Director::instance().frame();
}

bool LiveAutoplay::touchDown(Vec2 point) {
    if (queued_) return false;
    queued_ = true;
    Director::instance().touchDispatcher().queueBegan(kFinger, point);
    return true;
}

bool LiveAutoplay::touchMove(Vec2 point) {
    if (queued_) return false;
    queued_ = true;
    Director::instance().touchDispatcher().queueMoved(kFinger, point);
    return true;
}

bool LiveAutoplay::touchUp(Vec2 point) {
    if (queued_) return false;
    queued_ = true;
    Director::instance().touchDispatcher().queueEnded(kFinger, point);
    return true;
}

} // namespace engine::headless
