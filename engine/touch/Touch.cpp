/*
 * Clamps touch points, creates the two kinds of touch listener and looks up a listener's claims.
 */
#include "engine/touch/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2 clampTouchPoint(Vec2 p) {
    auto axis = [](float v) {
        // NaN is tested first: it compares false with both limits, so clamp would hand it back
        // unchanged.
        return std::isnan(v) ? 0.0f : std::clamp(v, -kTouchLimit, kTouchLimit);
    };
    return {axis(p.x), axis(p.y)};
}

RefPtr<TouchListenerOneByOne> TouchListenerOneByOne::create() {
    return RefPtr<TouchListenerOneByOne>::adopt(new TouchListenerOneByOne());
}

bool TouchListenerOneByOne::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

RefPtr<TouchListenerAllAtOnce> TouchListenerAllAtOnce::create() {
    return RefPtr<TouchListenerAllAtOnce>::adopt(new TouchListenerAllAtOnce());
}

} // namespace engine
