#include "apps/kuri/DesktopAutoplay.h"

#include "engine/director/Director.h"
#include "engine/sim/Autoplayer.h"
#include "engine/touch/TouchDispatcher.h"

namespace kuri {

void DesktopAutoplay::beforeFrame() {
    queued_ = false;
    player_.frame(*this);
}

int64_t DesktopAutoplay::frame() const {
    return engine::Director::instance().frame();
}

bool DesktopAutoplay::touchDown(engine::Vec2 point) {
    if (queued_) return false;
    queued_ = true;
    engine::Director::instance().touchDispatcher().queueBegan(kFinger, point);
    return true;
}

bool DesktopAutoplay::touchMove(engine::Vec2 point) {
    if (queued_) return false;
    queued_ = true;
    engine::Director::instance().touchDispatcher().queueMoved(kFinger, point);
    return true;
}

bool DesktopAutoplay::touchUp(engine::Vec2 point) {
    if (queued_) return false;
    queued_ = true;
    engine::Director::instance().touchDispatcher().queueEnded(kFinger, point);
    return true;
}

} // namespace kuri
