#include "SimRun.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

// The built-in player left on from a fresh install goes through the whole
// game on its own: the help screen of the first launch, play after play,
// the three result screens after each, and now and then the title, a
// collection and the large basket.

namespace {

using nlohmann::json;

struct Journey {
    // Screens made current, in order.
    std::vector<std::string> screens;
    // Labels of the analytics events sent by button presses.
    std::vector<std::string> clicks;
};

Journey journeyOf(const SimRun& r) {
    Journey j;
    for (const json& e : r.events) {
        if (e.value("ev", "") == "scene") j.screens.push_back(e.value("name", ""));
        if (e.value("ev", "") == "host" && e.value("method", "") == "setupEvent" &&
            e["args"].size() == 3)
            j.clicks.push_back(e["args"][2].get<std::string>());
    }
    return j;
}

// The trace without the title banner's load reports: the page loads on a
// thread of its own, and its end may be seen a frame sooner or later.
std::string withoutBannerLoads(const std::string& trace) {
    std::string out;
    size_t from = 0;
    while (from < trace.size()) {
        size_t end = trace.find('\n', from);
        if (end == std::string::npos) end = trace.size();
        std::string_view line(trace.data() + from, end - from);
        if (line.find("\"onWebView") == std::string_view::npos) out.append(line).push_back('\n');
        from = end + 1;
    }
    return out;
}

int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

const std::vector<std::string> kFreshInstall = {"--date", "2027-03-01", "--seed", "2"};

} // namespace

TEST(AutoplayJourney, PlaysThroughTheResultsForAnHourOfGameTime) {
    SimRun r = SimRun::run("autoplay on\nwait 3600\n", kFreshInstall);
    ASSERT_EQ(r.status, 0) << r.trace.substr(0, 2000);
    Journey j = journeyOf(r);
    ASSERT_GE(j.screens.size(), 4u);
    // The first launch hands over to help; the player closes it.
    EXPECT_EQ(j.screens[1], "TopScene");
    EXPECT_EQ(j.screens[2], "HelpScene");
    EXPECT_EQ(j.screens[3], "TopScene");

    // Every play ends in the three result screens, and the summary leads to
    // a new play or the title; a title leads to a play or a collection, a
    // collection back to the title.
    const int plays = count(j.screens, "FallLayer");
    for (size_t i = 3; i + 1 < j.screens.size(); ++i) {
        const std::string& now = j.screens[i];
        const std::string& next = j.screens[i + 1];
        SCOPED_TRACE("screen " + std::to_string(i) + ": " + now + " then " + next);
        if (now == "FallLayer") {
            EXPECT_EQ(next, "Result0Scene");
        } else if (now == "Result0Scene") {
            EXPECT_EQ(next, "Result1Scene");
        } else if (now == "Result1Scene") {
            EXPECT_EQ(next, "Result2Scene");
        } else if (now == "Result2Scene") {
            EXPECT_TRUE(next == "FallLayer" || next == "TopScene");
        } else if (now == "TopScene") {
            EXPECT_TRUE(next == "FallLayer" || next == "CollectionScene" ||
                        next == "UraCollectionScene");
        } else if (now == "CollectionScene" || now == "UraCollectionScene") {
            EXPECT_EQ(next, "TopScene");
        } else {
            ADD_FAILURE() << "the player stopped on or reached " << now;
        }
    }
    EXPECT_GE(plays, 10) << "an hour of game time holds many plays";
    EXPECT_GE(count(j.clicks, "retry"), 5);
    EXPECT_GE(count(j.clicks, "top"), 1) << "never went to the title from a summary";
    EXPECT_GE(count(j.clicks, "collection") + count(j.clicks, "ura_collection"), 1);
    EXPECT_GE(count(j.clicks, "play"), 1);
    EXPECT_GE(count(j.clicks, "play_large"), 1) << "never played the large basket";
    // Each collection visit was left by its title button, each play begun
    // by retry or a start button.
    EXPECT_EQ(count(j.clicks, "retry") + count(j.clicks, "play") + count(j.clicks, "play_large"),
              plays);
}

// Its run between plays is as repeatable as its play: the same seed goes
// the same way, and the recorded touches replay without it to the very
// same trace, through the result screens, the title and the collections.
TEST(AutoplayJourney, ARecordedJourneyReplaysToTheSameTrace) {
    namespace fs = std::filesystem;
    const std::string record =
        (fs::temp_directory_path() / ("kuri-journey-" + std::to_string(::getpid()) + ".txt"))
            .string();
    auto recording = kFreshInstall;
    recording.insert(recording.end(), {"--record", record});
    const std::string script = "autoplay on\nwait 1200\n";

    SimRun played = SimRun::run(script, recording);
    ASSERT_EQ(played.status, 0) << played.trace.substr(0, 2000);
    Journey j = journeyOf(played);
    ASSERT_GE(count(j.screens, "Result2Scene"), 3) << "too short to go through the results";

    std::ifstream in(record);
    std::string replay{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SimRun replayed = SimRun::run(replay, kFreshInstall);
    fs::remove(record);
    ASSERT_EQ(replayed.status, 0);
    const std::string expected = withoutBannerLoads(played.trace);
    EXPECT_TRUE(withoutBannerLoads(replayed.trace) == expected) << "the replay went another way";

    SimRun again = SimRun::run(script, kFreshInstall);
    EXPECT_TRUE(withoutBannerLoads(again.trace) == expected) << "the same seed went another way";
}
