/*
 * Builds a wait whose length is converted from seconds to ticks.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

RefPtr<DelayTime> DelayTime::create(float seconds) {
    return RefPtr<DelayTime>::adopt(new DelayTime(ticksForSeconds(seconds)));
}

} // namespace engine
