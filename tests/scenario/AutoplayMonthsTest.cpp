#include "PlayScript.h"

#include <algorithm>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace play;

// How far the built-in player gets: one play on each of 20 seeds, from
// March on the normal basket, until its result screen or 450 s of game
// time (about 24 months). A play it finds open, as here, lasts as long as
// it can (only the plays it starts itself have a set length). The months
// each play cleared are reported (a test property and a line on the
// output); the median play clears at least eight months and some get to
// the 23 000 quota (month 12 on).
TEST(AutoplayMonths, TheMedianPlayClearsEightMonthsAndSomeReachTheTopQuota) {
    constexpr int kSeeds = 20;
    constexpr int kTopQuotaMonth = 12;
    std::vector<std::future<SimRun>> runs;
    for (int seed = 1; seed <= kSeeds; ++seed)
        runs.push_back(std::async(std::launch::async, [seed] {
            // A play cut off counts the months it cleared so far.
            return SimRun::run("autoplay on\nuntil Result0Scene 450\n",
                               playOptions("2027-03-01", seed));
        }));

    std::vector<int> months;
    std::string report;
    int reachedTop = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        SimRun r = runs[static_cast<size_t>(seed - 1)].get();
        std::vector<MonthEnd> ends = monthEnds(r);
        ASSERT_FALSE(ends.empty()) << "seed " << seed << ": no month ended";
        int cleared = 0;
        while (cleared < static_cast<int>(ends.size()) &&
               ends[static_cast<size_t>(cleared)].cleared)
            ++cleared;
        // A play ends with its first failed month; one cut off has none.
        if (r.status == 0) {
            EXPECT_LT(cleared, static_cast<int>(ends.size())) << "seed " << seed;
        }
        months.push_back(cleared);
        if (cleared + 1 >= kTopQuotaMonth) ++reachedTop;
        if (!report.empty()) report += ' ';
        report += std::to_string(cleared);
    }
    std::vector<int> sorted = months;
    std::sort(sorted.begin(), sorted.end());
    const double median = (sorted[kSeeds / 2 - 1] + sorted[kSeeds / 2]) / 2.0;
    std::printf("months cleared, seeds 1 to %d: %s; median %.1f; %d reached the top quota\n",
                kSeeds, report.c_str(), median, reachedTop);
    RecordProperty("months_cleared", report);
    RecordProperty("median_months", std::to_string(median));
    RecordProperty("reached_top_quota", reachedTop);
    EXPECT_GE(median, 8.0) << report;
    EXPECT_GE(reachedTop, 1) << report;
}
