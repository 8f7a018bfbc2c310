#pragma once

#include <cstdint>

namespace engine::headless {

/// What a long run watches to see that nothing piles up: the process's
/// resident memory and the engine objects alive.
struct ProcessStats {
    /// Resident memory in KiB; -1 where the system does not tell.
    int64_t residentKiB = -1;
    /// Ref objects alive (nodes, textures, actions and the rest).
    int64_t liveObjects = 0;

    /// The figures of this process now.
    static ProcessStats now();
};

} // namespace engine::headless
