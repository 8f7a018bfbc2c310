#include "PlayScript.h"
#include "SimRun.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace play;

// A chestnut picked and flung to a point far off the screen (the largest
// floats), and taps out there: the play goes on, and under the sanitizer
// build no out-of-range float reaches an int on the way.
TEST(FarOffTouch, AFlingToFarOffThePlayIsHarmless) {
    const auto options = playOptions("2027-03-01", 5);
    SimRun look = SimRun::run("wait 8\ntree\n", options);
    ASSERT_EQ(look.status, 0) << look.trace.substr(0, 2000);
    ASSERT_FALSE(look.of("tree").empty());
    std::optional<std::string> down;
    for (const Chestnut& c : chestnuts(look.of("tree").back())) {
        for (float dy = 0; c.pickable() && !down && dy < 40; dy += 2)
            if (c.holds(c.x, c.y - dy))
                down = "down " + std::to_string(c.x) + " " + std::to_string(c.y - dy) + "\n";
        if (down) break;
    }
    ASSERT_TRUE(down) << "no chestnut to pick after 8 s";
    for (const char* far : {"3e38 -3e38", "-3.4e38 3.4e38", "1e30 1e30"}) {
        SCOPED_TRACE(far);
        SimRun run = SimRun::run("wait 8\n" + *down + "move 160 400\nmove " + far + "\nup " + far +
                                     "\ntap " + far + "\nwait 3\nexpect FallLayer\n",
                                 options);
        EXPECT_EQ(run.status, 0) << run.trace.substr(
            run.trace.size() > 3000 ? run.trace.size() - 3000 : 0);
        EXPECT_FALSE(run.of("sound").empty());
    }
}
