/*
 * Reads the time from a replaceable function, or from std::time while that function is empty.
 */
#include "engine/platform/Clock.h"

namespace engine {
namespace {
std::function<std::time_t()>& source() {
    static std::function<std::time_t()> fn;
    return fn;
}
} // namespace

std::time_t Clock::now() {
    return source() ? source()() : std::time(nullptr);
}

void Clock::setSource(std::function<std::time_t()> fn) {
    source() = std::move(fn);
}

} // namespace engine
