/*
 * Counts references without atomics, so one object's handles belong on one thread; only the live
 * total is atomic.
 */
#include "engine/base/Ref.h"

#include <atomic>
#include <cassert>

namespace engine {
namespace {
std::atomic<int64_t> gLive{0};
}

Ref::Ref() {
    ++gLive;
}

Ref::~Ref() {
    --gLive;
    if (alive_) *alive_ = false;
}

void Ref::retain() {
    assert(count_ > 0);
    ++count_;
}

void Ref::release() {
    assert(count_ > 0);
    if (--count_ == 0) delete this;
}

int64_t Ref::liveCount() {
    return gLive.load();
}

std::shared_ptr<bool> Ref::aliveFlag() {
    // Made on first request, so unobserved objects allocate no flag.
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return alive_;
}

} // namespace engine
