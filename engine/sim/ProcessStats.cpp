#include "engine/sim/ProcessStats.h"

#include "engine/base/Ref.h"

#include <cstdio>
#include <unistd.h>

namespace engine::headless {

ProcessStats ProcessStats::now() {
    ProcessStats s;
    s.liveObjects = Ref::liveCount();
    // Linux: the second field of statm is the resident size in pages.
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        long long size = 0, resident = 0;
        const long page = ::sysconf(_SC_PAGESIZE);
        if (std::fscanf(f, "%lld %lld", &size, &resident) == 2 && page > 0)
            s.residentKiB = resident * page / 1024;
        std::fclose(f);
    }
    return s;
}

} // namespace engine::headless
