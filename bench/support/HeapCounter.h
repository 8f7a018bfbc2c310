#pragma once

#include <cstdint>

namespace kuri::bench {

/// Heap allocations made by the process so far (every operator new of the
/// benchmark program passes through a counting replacement).
uint64_t heapAllocations();

} // namespace kuri::bench
