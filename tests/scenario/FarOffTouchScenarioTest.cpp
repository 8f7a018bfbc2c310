#include "SimRun.h"

#include <gtest/gtest.h>

// Flings and taps from coordinates far off the screen (the largest floats)
// reach the play as clamped points: the run goes on, and under the
// sanitizer build no out-of-range float reaches an int.
TEST(FarOffTouch, FlingsFromFarOffThePlayAreHarmless) {
    SimRun run = SimRun::run("until FallLayer 10\nwait 4\n"
                             "drag 160 200 3e38 -3e38 0.1\n"
                             "drag -3e38 3e38 160 240 0.1\n"
                             "down 3.4e38 1\nmove -3.4e38 -3.4e38\nup 1e30 -1e30\n"
                             "tap 1e38 1e38\nwait 1\nexpect FallLayer\n",
                             {"--start", "FallLayer", "--seed", "3", "--date", "2027-03-01"});
    EXPECT_EQ(run.status, 0) << run.trace.substr(0, 2000);
}
