#include "engine/director/DisplayPacer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using engine::DisplayPacer;

namespace {

constexpr double kStep = 1000.0 / 60;

/// A display's refresh times: `hz`, each refresh off its place by a
/// repeating pattern of `jitterMs`, and the refreshes in `missed` not
/// delivered (the page was busy).
std::vector<double> refreshes(double hz, double seconds, double jitterMs = 0,
                              std::vector<int> missed = {}) {
    std::vector<double> times;
    const double period = 1000.0 / hz;
    const int n = static_cast<int>(seconds * hz);
    for (int i = 0; i < n; ++i) {
        if (std::find(missed.begin(), missed.end(), i) != missed.end()) continue;
        const double wobble = jitterMs * ((i * 7919) % 5 - 2) / 2.0; // -1 .. 1 times jitterMs
        times.push_back(1000 + i * period + wobble);
    }
    return times;
}

std::vector<int> stepsOf(DisplayPacer& pacer, const std::vector<double>& times) {
    std::vector<int> steps;
    for (double t : times)
        steps.push_back(pacer.stepsFor(t));
    return steps;
}

int count(const std::vector<int>& steps, int n) {
    return static_cast<int>(std::count(steps.begin(), steps.end(), n));
}

} // namespace

// A display near the steps' rate shows every step: one a refresh, however
// its clock drifts against the steps' (the time base follows it).
TEST(DisplayPacerTest, ADisplayAtTheStepRateGetsOneStepEveryRefresh) {
    struct Case {
        double hz, jitterMs;
    };
    for (Case c : {Case{60, 0}, Case{59.94, 0}, Case{60.05, 0}, Case{59.5, 0}, Case{60, 2.5},
                   Case{59.94, 4}}) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, jitter " << c.jitterMs << " ms");
        DisplayPacer pacer(kStep);
        const auto steps = stepsOf(pacer, refreshes(c.hz, 60, c.jitterMs));
        // The first refreshes measure the display; each then has one step.
        const std::vector<int> settled(steps.begin() + 10, steps.end());
        EXPECT_EQ(count(settled, 1), static_cast<int>(settled.size()));
        EXPECT_TRUE(pacer.locked());
    }
}

// A page's first refreshes come unevenly while it starts (its first frame
// builds the screen): a display at the step rate shows every step from the
// first refresh on, not only once its rate is measured.
TEST(DisplayPacerTest, AnUnevenStartStillGetsOneStepEveryRefresh) {
    for (double firstGap : {9.0, 22.0, 24.0}) {
        SCOPED_TRACE(testing::Message() << "first gap " << firstGap << " ms");
        DisplayPacer pacer(kStep);
        pacer.restart(1000);
        std::vector<double> times{1000, 1000 + firstGap};
        for (int i = 1; i < 120; ++i)
            times.push_back(times[1] + i * kStep);
        const auto steps = stepsOf(pacer, times);
        EXPECT_EQ(count(steps, 1), static_cast<int>(steps.size()));
    }
}

// At other rates the steps keep the clock's 60 a second: none are run
// faster because refreshes come more often.
TEST(DisplayPacerTest, OtherRatesKeepSixtyStepsASecond) {
    struct Case {
        double hz;
        int most; // steps in one refresh
    };
    for (Case c : {Case{120, 1}, Case{90, 1}, Case{75, 1}, Case{144, 1}, Case{50, 2}, Case{30, 2},
                   Case{63, 1}, Case{57, 2}}) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz");
        DisplayPacer pacer(kStep);
        const auto steps = stepsOf(pacer, refreshes(c.hz, 60));
        int total = 0, most = 0;
        for (int s : steps) {
            total += s;
            most = std::max(most, s);
        }
        EXPECT_NEAR(total, 3600, 2);
        EXPECT_EQ(most, c.most);
        EXPECT_FALSE(pacer.locked());
    }
}

// A missed refresh runs its step in the next one (that step is never
// shown); a long stall runs a few and drops the rest of the time.
TEST(DisplayPacerTest, MissedRefreshesCatchUpAFewSteps) {
    DisplayPacer pacer(kStep);
    auto steps = stepsOf(pacer, refreshes(60, 10, 0, {100, 200, 201, 202}));
    EXPECT_EQ(steps[100], 2) << "after one missed refresh";
    EXPECT_EQ(steps[199], 4) << "after three missed refreshes";
    EXPECT_EQ(count(steps, 1), static_cast<int>(steps.size()) - 2);

    DisplayPacer stalled(kStep);
    std::vector<double> times = refreshes(60, 1);
    for (double t : refreshes(60, 1))
        times.push_back(t + 3000); // two seconds without a refresh
    steps = stepsOf(stalled, times);
    EXPECT_EQ(steps[60], DisplayPacer::kMaxCatchUp);
    EXPECT_EQ(count(steps, 1), static_cast<int>(steps.size()) - 1);
}

// After a sleep the next refresh runs one step at once; the steps that
// fell due meanwhile are what the loop let pass.
TEST(DisplayPacerTest, ARestartRunsOneStepAndCountsWhatFellDue) {
    DisplayPacer pacer(kStep);
    auto times = refreshes(60, 1);
    stepsOf(pacer, times);
    const double last = times.back();
    EXPECT_EQ(pacer.dueBy(last + 0.5 * kStep), 0);
    EXPECT_EQ(pacer.dueBy(last + 1.0 * kStep), 1);
    EXPECT_EQ(pacer.dueBy(last + 10.5 * kStep), 10);
    EXPECT_DOUBLE_EQ(pacer.dueOf(9), last + 10 * kStep);
    const double woke = last + 5000;
    pacer.restart(woke);
    EXPECT_EQ(pacer.dueBy(woke + 100 * kStep), 0) << "nothing is due before the restart's step";
    // The refresh began before the wake-up; its callback came after it.
    EXPECT_EQ(pacer.stepsFor(woke - 100), 1);
    EXPECT_DOUBLE_EQ(pacer.lastDue(), woke) << "due when asked for, not when the refresh began";
    EXPECT_EQ(pacer.stepsFor(woke + kStep), 1);
    EXPECT_TRUE(pacer.locked()) << "the display's rate is kept over a sleep";
}
