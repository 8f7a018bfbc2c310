#include "PlayScript.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace play;

// The built-in player reads the screen and touches it like a person: its
// play, recorded as plain touches, replays without it to the very same
// trace, and a second run of the same seed plays the same way. It starts
// on a fresh install, so it first gets the how-to panel out of the way.
TEST(PlayAutoplay, ARecordedPlayReplaysToTheSameTrace) {
    namespace fs = std::filesystem;
    const std::string record =
        (fs::temp_directory_path() / ("kuri-autoplay-" + std::to_string(::getpid()) + ".txt"))
            .string();
    const std::vector<std::string> options = {"--start",    "FallLayer", "--date",
                                              "2027-03-01", "--seed",    "1"};
    auto recording = options;
    recording.insert(recording.end(), {"--record", record});

    SimRun played = SimRun::run("autoplay on\nwait 80\n", recording);
    ASSERT_EQ(played.status, 0) << played.trace;
    ASSERT_GE(flingFrames(played).size(), 20u) << "the player hardly played";
    ASSERT_FALSE(monthEnds(played).empty());
    EXPECT_TRUE(monthEnds(played)[0].cleared);

    std::ifstream in(record);
    std::string script{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SimRun replayed = SimRun::run(script, options);
    fs::remove(record);
    ASSERT_EQ(replayed.status, 0) << replayed.trace;
    EXPECT_EQ(replayed.trace, played.trace);

    SimRun again = SimRun::run("autoplay on\nwait 80\n", options);
    EXPECT_EQ(again.trace, played.trace) << "the same seed played differently";
}

// From a start in every month of the year, the player clears at least three
// months on most seeds; every real chestnut it throws lands in the basket in
// time to count, over-ripe ones too, and the fakes it throws go past the
// basket.
TEST(PlayAutoplay, ClearsThreeMonthsFromAStartInAnyMonth) {
    int reached = 0;
    size_t thrownAway = 0;
    int overRipe = 0;
    std::string report;
    for (int month = 1; month <= 12; ++month) {
        char date[16];
        std::snprintf(date, sizeof date, "2027-%02d-01", month);
        // Then the player stops and what it threw lands.
        SimRun r =
            SimRun::run("autoplay on\nwait 70\nautoplay off\nwait 3\n", playOptions(date, month));
        ASSERT_EQ(r.status, 0) << r.trace;
        int cleared = 0;
        for (const MonthEnd& e : monthEnds(r)) {
            if (!e.cleared) break;
            ++cleared;
        }
        report += std::string(date) + ": " + std::to_string(cleared) + " months\n";
        if (cleared >= 3) ++reached;

        // Every catch is a real chestnut, none lands too late. The flings
        // that are no catch threw fakes away: about one birth in ten is a
        // fake, so they are few (fakes hang on until thrown, so a
        // little more than one throw in ten).
        std::vector<Catch> caught = catches(r);
        const size_t flings = flingFrames(r).size();
        EXPECT_LE(caught.size(), flings) << date;
        EXPECT_LE(flings - caught.size(), flings / 4) << date << ": too many flings missed";
        thrownAway += flings - caught.size();
        for (const Catch& c : caught) {
            EXPECT_FALSE(c.dummy) << date << " frame " << c.frame;
            EXPECT_GT(c.band, 0) << date << " frame " << c.frame;
            overRipe += c.overRipe;
        }
    }
    EXPECT_GE(reached, 10) << report;
    EXPECT_GT(thrownAway, 0u) << "no fake was thrown away";
    EXPECT_GT(overRipe, 0) << "no over-ripe chestnut was caught";
}

// The first line where two traces part, or "" when they are the same.
std::string firstDifference(const SimRun& a, const SimRun& b) {
    const size_t n = std::min(a.events.size(), b.events.size());
    for (size_t i = 0; i < n; ++i)
        if (a.events[i] != b.events[i])
            return std::string("line ")
                .append(std::to_string(i + 1))
                .append(": ")
                .append(a.events[i].dump())
                .append(" / ")
                .append(b.events[i].dump());
    if (a.events.size() != b.events.size())
        return std::string("one trace ends at line ").append(std::to_string(n + 1));
    return {};
}

// The player judges most throws on a free-fall estimate instead of a
// simulated flight; with every throw simulated it plays exactly the same:
// plays on the play screen from two months, and a run from launch through
// the screens between plays. Every run starts on a fresh store.
TEST(PlayAutoplay, JudgingOnEstimatesChangesNoDecision) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* script;
    };
    const Case cases[] = {
        {"March",
         {"--start", "FallLayer", "--date", "2027-03-01", "--seed", "1"},
         "autoplay on\nwait 240\n"},
        {"September",
         {"--start", "FallLayer", "--date", "2027-09-01", "--seed", "7"},
         "autoplay on\nwait 240\n"},
        {"from launch", {"--date", "2027-03-01", "--seed", "3"}, "autoplay on\nwait 600\n"},
    };
    for (const Case& c : cases) {
        ::setenv("KURI_AUTOPLAY_EXHAUSTIVE", "1", 1);
        SimRun exhaustive = SimRun::run(c.script, c.options);
        ::unsetenv("KURI_AUTOPLAY_EXHAUSTIVE");
        SimRun estimated = SimRun::run(c.script, c.options);
        ASSERT_EQ(exhaustive.status, 0) << c.name;
        ASSERT_EQ(estimated.status, 0) << c.name;
        ASSERT_GE(flingFrames(exhaustive).size(), 40u) << c.name;
        EXPECT_EQ(firstDifference(estimated, exhaustive), "") << c.name;
    }
}
