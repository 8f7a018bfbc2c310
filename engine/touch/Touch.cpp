#include "engine/touch/Touch.h"

#include <algorithm>

namespace engine {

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
