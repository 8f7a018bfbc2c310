#include "engine/platform/Random.h"

#include <stdlib.h>
#ifdef __EMSCRIPTEN__
#include <unistd.h> // getentropy: the browser's crypto.getRandomValues
#endif

namespace engine {
namespace {
bool gSeeded = false;
uint64_t gState = 0;

// splitmix64: small, fast and good enough for a game's draws.
uint64_t splitmix() {
    uint64_t z = (gState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

uint32_t Random::next() {
    if (gSeeded) return static_cast<uint32_t>(splitmix() >> 32);
#ifdef __EMSCRIPTEN__
    uint32_t value = 0;
    if (getentropy(&value, sizeof value) == 0) return value;
    // No entropy at all: a fixed sequence still plays.
    return static_cast<uint32_t>(splitmix() >> 32);
#else
    return arc4random();
#endif
}

void Random::seed(uint64_t seed) {
    gSeeded = true;
    gState = seed;
}

void Random::useSystem() {
    gSeeded = false;
}

} // namespace engine
