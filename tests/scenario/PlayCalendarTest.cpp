#include "PlayScript.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace play;

// A play started in December that clears its months: January of the next
// year follows, February of that leap year has 29 days, every cleared month
// holds the calendar for the old man's 2.3 s, and each new month shows its
// balloon with the quota raised by 2000 and, from March, its season.
TEST(PlayCalendar, ClearedMonthsFollowTheCalendarAcrossTheNewYear) {
    struct Month {
        int number, days;
        const char* season;
    } months[] = {{12, 31, "bg/3"}, {1, 31, "bg/3"}, {2, 29, "bg/3"},
                  {3, 31, "bg/0"},  {4, 30, "bg/0"}, {5, 31, "bg/0"}};
    const int cleared = 5;

    // When each month ends, given that each one before it was cleared.
    std::vector<int64_t> ends;
    int64_t end = firstMonthEnd(months[0].days);
    for (int i = 0; i < cleared; ++i) {
        ends.push_back(end);
        end += kMonthClearFrames + kFramesPerDay * months[i + 1].days;
    }

    // A tree as each month is announced and another once play has resumed.
    std::string script = "autoplay on\n";
    int64_t at = 0;
    for (int64_t e : ends) {
        script += frames(e + 1 - at) + "tree\n" + frames(kMonthClearFrames + 1) + "tree\n";
        at = e + kMonthClearFrames + 2;
    }
    SimRun r = SimRun::run(script, playOptions("2027-12-01", 24));
    ASSERT_EQ(r.status, 0) << r.trace;

    std::vector<MonthEnd> seen = monthEnds(r);
    ASSERT_GE(seen.size(), ends.size())
        << "the player did not get through " << cleared << " months";
    for (size_t i = 0; i < ends.size(); ++i) {
        EXPECT_TRUE(seen[i].cleared) << "month " << months[i].number << " was not cleared";
        EXPECT_EQ(seen[i].frame, ends[i])
            << "month " << months[i].number << " ended off the calendar";
    }

    // The money each cleared month made, from its catches.
    std::vector<int> made(ends.size(), 0);
    for (const Catch& c : catches(r))
        for (size_t i = 0; i < ends.size(); ++i)
            if (c.frame < ends[i] && (i == 0 || c.frame > ends[i - 1])) made[i] += c.points;

    auto trees = r.of("tree");
    ASSERT_EQ(trees.size(), 2 * ends.size());
    for (size_t i = 0; i < ends.size(); ++i) {
        const Month& next = months[i + 1];
        SCOPED_TRACE("month " + std::to_string(next.number));
        std::string quota = std::to_string(2 * (i + 2)) + ",000";
        const json& announced = trees[2 * i];
        const json* balloon = playNode(announced, "fukidashiSprite");
        ASSERT_NE(balloon, nullptr);
        EXPECT_NE(textureOf(*balloon).find("f_ok_" + std::to_string(next.number) + "@"),
                  std::string::npos)
            << textureOf(*balloon);
        const json* amount = findNamed(*balloon, "fukidashiLabel");
        ASSERT_NE(amount, nullptr) << "the balloon holds its amount";
        EXPECT_EQ(amount->value("text", "?"), quota);
        const json* background = playNode(announced, "background");
        ASSERT_NE(background, nullptr);
        EXPECT_NE(textureOf(*background).find(next.season), std::string::npos)
            << textureOf(*background);
        EXPECT_EQ(monthText(announced), std::to_string(next.number));
        EXPECT_EQ(dayText(announced), "1");
        // The panel still shows what the cleared month made, at least its quota.
        EXPECT_EQ(amountOf(moneyText(announced)), made[i]) << moneyText(announced);
        EXPECT_GE(made[i], 2000 * static_cast<int>(i + 1));

        const json& resumed = trees[2 * i + 1];
        EXPECT_EQ(quotaText(resumed), quota);
        EXPECT_EQ(moneyText(resumed), "0") << "the new month starts without money";
        EXPECT_EQ(dayText(resumed), "1") << "the calendar ran while the old man was up";
    }
}

namespace {

// The record of a run, as lines.
std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// `lines` without the last fling (down, move, up) that starts before
// `frame`, the frames it took kept, so everything else happens as before.
std::string withoutLastFlingBefore(const std::vector<std::string>& lines, int64_t frame) {
    int64_t at = 0;
    size_t last = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        std::string verb;
        words >> verb;
        if (verb == "down" && at < frame) last = i;
        if (verb == "frames") {
            int64_t n = 0;
            words >> n;
            at += n;
        } else {
            at += 1;
        }
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == last) {
            out += "frames 3\n";
            i += 2;
            continue;
        }
        out += lines[i] + "\n";
    }
    return out;
}

} // namespace

// Money equal to the quota clears the month; one catch less ends the play
// at the month end, and the hand-over to the next screen follows 4.0 s
// later, after the play screen has been taken down.
TEST(PlayCalendar, AMonthIsClearedExactlyWhenItsMoneyReachesTheQuota) {
    const int64_t end = firstMonthEnd(31);
    const auto options = playOptions("2027-12-01", 24);
    std::string record = (std::filesystem::temp_directory_path() /
                          ("kuri-play-quota-" + std::to_string(::getpid()) + ".txt"))
                             .string();
    auto withRecord = options;
    withRecord.insert(withRecord.end(), {"--record", record});
    SimRun reached = SimRun::run("autoplay on\n" + frames(end + 10) + "tree\n", withRecord);
    ASSERT_EQ(reached.status, 0) << reached.trace;
    std::vector<std::string> lines = readLines(record);
    std::filesystem::remove(record);

    std::vector<Catch> caught = catches(reached);
    ASSERT_FALSE(caught.empty());
    int money = 0;
    for (const Catch& c : caught)
        if (c.frame < end) money = c.total;
    ASSERT_EQ(money, 2000)
        << "this seed no longer makes the first month's money equal to its quota";
    // The panels show it so while the old man is up.
    ASSERT_EQ(reached.of("tree").size(), 1u);
    EXPECT_EQ(moneyText(reached.of("tree")[0]), "2,000");
    EXPECT_EQ(quotaText(reached.of("tree")[0]), "2,000");
    std::vector<MonthEnd> ends = monthEnds(reached);
    ASSERT_FALSE(ends.empty());
    EXPECT_TRUE(ends[0].cleared);
    EXPECT_EQ(ends[0].frame, end);

    SimRun shortOf = SimRun::run(
        withoutLastFlingBefore(lines, end) + "tree\n" + frames(kEndingFrames + 5), options);
    ASSERT_EQ(shortOf.status, 0) << shortOf.trace;
    std::vector<Catch> fewer = catches(shortOf);
    ASSERT_EQ(fewer.size() + 1,
              static_cast<size_t>(std::count_if(caught.begin(), caught.end(),
                                                [&](const Catch& c) { return c.frame < end; })));
    ASSERT_FALSE(fewer.empty());
    EXPECT_LT(fewer.back().total, 2000);
    ASSERT_EQ(shortOf.of("tree").size(), 1u);
    EXPECT_EQ(amountOf(moneyText(shortOf.of("tree")[0])), fewer.back().total)
        << "the panel shows the money the play ended with";
    ends = monthEnds(shortOf);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].cleared);
    EXPECT_EQ(ends[0].frame, end);

    // The hand-over: the screen is taken down, then the next one comes.
    std::vector<int64_t> disposed = logFrames(shortOf, "FallLayer::dispos");
    EXPECT_EQ(disposed, std::vector<int64_t>{end + kEndingFrames});
    int64_t next = -1;
    for (const auto& e : shortOf.of("scene"))
        if (e["f"].get<int64_t>() > end) next = e["f"].get<int64_t>();
    EXPECT_EQ(next, end + kEndingFrames);
    // ... and only then is the next screen built: the results record the
    // entry the play earned as they are built.
    size_t down = 0, built = 0;
    for (size_t i = 0; i < shortOf.events.size(); ++i) {
        const auto& e = shortOf.events[i];
        if (e.value("ev", "") == "log" && e["text"] == "FallLayer::dispos") down = i;
        if (e.value("ev", "") == "store" && e["key"] == "has_collection_0") built = i;
    }
    EXPECT_GT(built, 0u);
    EXPECT_LT(down, built);
}
