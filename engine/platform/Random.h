#pragma once

#include <cstdint>

namespace engine {

/// The one source of uniform 32-bit draws. By default it is the system's
/// arc4random(); seeding switches to a deterministic generator.
class Random {
public:
    static uint32_t next();

    /// Deterministic draws from now on (the simulator's --seed).
    static void seed(uint64_t seed);

    /// Back to the system source.
    static void useSystem();
};

} // namespace engine
