#include "FallLayerFixture.h"
#include "Model/PlayRules.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace {

/// Runs the enclosed code under another TZ and restores the previous one.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old, hadOld_ = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (hadOld_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

/// The game's calendar record for midnight of the first day of a month.
std::tm firstOf(int year, int month) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = 1;
    return t;
}

/// The civil date `days` after `start`, from the C library's UTC calendar,
/// where no day is longer or shorter than another.
std::tm civilDaysAfter(const std::tm& start, int days) {
    std::tm t{};
    t.tm_year = start.tm_year;
    t.tm_mon = start.tm_mon;
    t.tm_mday = start.tm_mday + days;
    std::time_t at = timegm(&t);
    std::tm out{};
    gmtime_r(&at, &out);
    return out;
}

// Zones written as rules, so they need no time-zone database: one like New
// York's (clocks change at 02:00), one like Berlin's (02:00 and 03:00), one
// like Dublin's, whose standard time is the summer one, so that winter time
// counts as daylight saving and the game's midnight records (which say "no
// daylight saving") start an hour early in winter, and a southern one whose
// clocks jump at midnight, so that the game's midnight is missing once a year.
const char* const kDaylightSavingZones[] = {
    "EST5EDT,M3.2.0,M11.1.0",
    "CET-1CEST,M3.5.0,M10.5.0/3",
    "IST-1GMT0,M10.5.0,M3.5.0/1",
    "<-03>3<-02>,M10.1.0/0,M2.3.0/0",
};

} // namespace

TEST(GameCalendar, EveryDayComesOnceThroughBothClockChanges) {
    for (const char* zone : kDaylightSavingZones) {
        ScopedTimeZone tz(zone);
        // A play starts on the first of any month: in winter or in summer time.
        for (int month = 1; month <= 12; ++month) {
            std::tm start = firstOf(2027, month);
            std::tm date = start;
            int clockChanges = 0;
            int dst = -1;
            for (int day = 1; day <= 400; ++day) {
                date = PlayRules::nextGameDay(date);
                std::tm expected = civilDaysAfter(start, day);
                SCOPED_TRACE(testing::Message() << zone << ", month " << month << ", day " << day);
                ASSERT_EQ(date.tm_year, expected.tm_year);
                ASSERT_EQ(date.tm_mon, expected.tm_mon);
                ASSERT_EQ(date.tm_mday, expected.tm_mday);
                ASSERT_EQ(date.tm_wday, expected.tm_wday);
                if (dst >= 0 && date.tm_isdst != dst) ++clockChanges;
                dst = date.tm_isdst;
            }
            // 400 days cross both changes of the clock (the zone took effect).
            EXPECT_GE(clockChanges, 2) << zone << ", month " << month;
        }
    }
}

TEST(GameCalendar, WithoutDaylightSavingItMatchesAddingADaysSeconds) {
    for (const char* zone : {"UTC0", "JST-9", "<+0545>-5:45", "<-10>10"}) {
        ScopedTimeZone tz(zone);
        for (int year : {2027, 2028}) {
            std::tm date = firstOf(year, 1);
            std::tm byRule = date;
            for (int day = 1; day <= 366; ++day) {
                date = PlayRules::nextGameDay(date);
                std::time_t t = std::mktime(&byRule) + 86400;
                localtime_r(&t, &byRule);
                ASSERT_EQ(std::mktime(&date), t) << zone << " day " << day;
                ASSERT_EQ(date.tm_mday, byRule.tm_mday) << zone << " day " << day;
                ASSERT_EQ(date.tm_mon, byRule.tm_mon) << zone << " day " << day;
                ASSERT_EQ(date.tm_yday, byRule.tm_yday) << zone << " day " << day;
            }
        }
    }
}

namespace {

struct MonthLength {
    int year, month, days;
};

void PrintTo(const MonthLength& m, std::ostream* os) {
    *os << m.year << "-" << m.month << ", " << m.days << " days";
}

class FallLayerMonthLength : public FallLayerFixture,
                             public testing::WithParamInterface<MonthLength> {};

} // namespace

// With no money the month end is the end of the play; it comes after the
// month's last day, 31 frames a day.
TEST_P(FallLayerMonthLength, MonthRunsThroughItsLastDay) {
    const MonthLength c = GetParam();
    setDate(c.year, c.month, 17);
    FallLayer* play = launchAndPlay();
    ASSERT_EQ(play->month(), c.month);
    EXPECT_EQ(label(play, "dayLabel")->string(), "1");
    int lastDay = 1;
    int played = 0;
    while (play->model()->isPlaying() && played < 40 * 31) {
        frames(1);
        ++played;
        if (play->model()->isPlaying())
            lastDay = std::max(lastDay, std::stoi(label(play, "dayLabel")->string()));
    }
    EXPECT_EQ(lastDay, c.days);
    EXPECT_EQ(played, c.days * 31);
    EXPECT_TRUE(play->model()->isEnded());
    EXPECT_EQ(play->model()->gameDate().tm_mday, 1);
    EXPECT_EQ(play->model()->gameDate().tm_mon, c.month % 12);
    EXPECT_EQ(play->model()->gameDate().tm_year + 1900, c.month == 12 ? c.year + 1 : c.year);
}

namespace {

// Readable case names: "February2028Has29Days".
std::string monthLengthName(const testing::TestParamInfo<MonthLength>& info) {
    static const char* const kNames[12] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
    const MonthLength& m = info.param;
    return std::string(kNames[m.month - 1]) + std::to_string(m.year) + "Has" +
           std::to_string(m.days) + "Days";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Months, FallLayerMonthLength,
                         testing::Values(MonthLength{2028, 2, 29}, MonthLength{2027, 2, 28},
                                         MonthLength{2027, 4, 30}, MonthLength{2027, 12, 31}),
                         monthLengthName);
