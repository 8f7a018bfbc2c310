#include "engine/sim/ProcessStats.h"

#include "engine/base/RefPtr.h"
#include "engine/node/Node.h"

#include <gtest/gtest.h>
#include <vector>

using engine::headless::ProcessStats;

// The soak's figures: live objects follow every Ref made and released, and
// resident memory is known (this runs on Linux) and follows a large block
// that is touched.
TEST(ProcessStats, LiveObjectsAndResidentMemoryFollowTheProcess) {
    const ProcessStats before = ProcessStats::now();
    ASSERT_GT(before.residentKiB, 0);
    {
        std::vector<engine::RefPtr<engine::Node>> nodes;
        for (int i = 0; i < 25; ++i)
            nodes.push_back(engine::Node::create());
        EXPECT_EQ(ProcessStats::now().liveObjects, before.liveObjects + 25);

        std::vector<char> block(64 << 20, 1);
        EXPECT_GE(ProcessStats::now().residentKiB, before.residentKiB + 60 * 1024);
        EXPECT_EQ(block[12345], 1);
    }
    EXPECT_EQ(ProcessStats::now().liveObjects, before.liveObjects);
}
