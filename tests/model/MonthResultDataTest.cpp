/*
 * Checks how caught chestnuts are added up into a record for each month and one grand total. Test
 * chestnuts are built from a Kind, and the record each should leave is built from the same Kind,
 * so a single comparison covers the counts and the money together. Months are numbered from 1 and
 * stored from 0. Clearing a month leaves the total alone, and a month outside the year reaches
 * only the total.
 */
#include "Model/MonthResultData.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

enum class Kind { Stage0, Stage1, Normal, Silver, Rare, RareSilver, OverRipe, Dummy };

ChestnutKind chestnut(Kind kind) {
    ChestnutKind k;
    k.dummy = kind == Kind::Dummy;
    k.rare = kind == Kind::Rare || kind == Kind::RareSilver;
    k.silver = kind == Kind::Silver || kind == Kind::RareSilver;
    switch (kind) {
    case Kind::Stage0:
    case Kind::Dummy:
        k.stage = 0;
        break;
    case Kind::Stage1:
        k.stage = 1;
        break;
    case Kind::OverRipe:
        k.stage = 3;
        break;
    // Normal, Silver, Rare and RareSilver are all ripe; they differ only in the flags above.
    default:
        k.stage = 2;
        break;
    }
    return k;
}

// The count a kind adds to, and the record with only that count set.
ResultData counted(Kind kind, int points) {
    ResultData r;
    switch (kind) {
    case Kind::Stage0:
        break;
    case Kind::Stage1:
        r.stage1Count = 1;
        break;
    case Kind::Normal:
        r.normalCount = 1;
        break;
    case Kind::Silver:
        r.silverCount = 1;
        break;
    case Kind::Rare:
    // With both flags set, the catch still adds to the rare count alone, not to silver.
    case Kind::RareSilver:
        r.rareCount = 1;
        break;
    case Kind::OverRipe:
        r.missCount = 1;
        break;
    case Kind::Dummy:
        r.dummyCount = 1;
        break;
    }
    r.price = points;
    return r;
}

} // namespace

// One catch into a fresh tally, checked against the table of points by
// combo band: every kind at both ends of every band.
TEST(MonthResultData, OneCatchCountsByKindAndComboBand) {
    const Kind kinds[] = {Kind::Stage1, Kind::Normal, Kind::Silver, Kind::Rare, Kind::OverRipe};
    struct Band {
        int lowest, highest;
        // Each full ten of combo adds a tenth, up to five tenths: a normal chestnut at 35 earns
        // 500 x 1.3 = 650, and at 120 it still earns the 750 it earned at 50. Below 10, negatives
        // included, the base holds.
        int points[5]; // in the order of `kinds`
    } bands[] = {
        {-5, 0, {200, 500, 1000, 2000, 100}},   {1, 9, {200, 500, 1000, 2000, 100}},
        {10, 19, {220, 550, 1100, 2200, 110}},  {20, 29, {240, 600, 1200, 2400, 120}},
        {30, 39, {260, 650, 1300, 2600, 130}},  {40, 49, {280, 700, 1400, 2800, 140}},
        {50, 120, {300, 750, 1500, 3000, 150}},
    };
    struct Case {
        Kind kind;
        int combo;
        int points;
    };
    std::vector<Case> cases;
    for (const Band& b : bands)
        for (size_t k = 0; k < 5; ++k)
            for (int combo : {b.lowest, b.highest})
                cases.push_back({kinds[k], combo, b.points[k]});
    // Rare is judged before silver; stage 0 earns nothing; a dummy costs the
    // same in any combo.
    cases.push_back({Kind::RareSilver, 0, 2000});
    cases.push_back({Kind::Stage0, 20, 0});
    cases.push_back({Kind::Dummy, 0, -1000});
    cases.push_back({Kind::Dummy, 60, -1000});

    for (const auto& c : cases) {
        MonthResultData tally;
        auto k = chestnut(c.kind);
        // Month 12 lands in the last slot, index 11. The return value says the month exists, so
        // even stage 0, which adds nothing, gives true.
        EXPECT_TRUE(tally.increment(k, 12, c.combo));
        ResultData expected = counted(c.kind, c.points);
        SCOPED_TRACE(testing::Message()
                     << "kind " << static_cast<int>(c.kind) << " combo " << c.combo);
        EXPECT_EQ(tally.total, expected);
        EXPECT_EQ(tally.months[11], expected);
        for (size_t m = 0; m < 11; ++m)
            EXPECT_EQ(tally.months[m], ResultData{}) << m;
    }
}

TEST(MonthResultData, TotalKeepsEverythingWhileAMonthIsCleared) {
    MonthResultData tally;
    auto normal = chestnut(Kind::Normal);
    auto dummy = chestnut(Kind::Dummy);
    tally.increment(normal, 3, 1);
    tally.increment(normal, 4, 2);
    tally.increment(dummy, 4, 0);
    tally.increment(dummy, 4, 0);
    // Money can go below zero.
    EXPECT_EQ(tally.getResultForMonth(4).price, 500 - 2000);
    EXPECT_EQ(tally.getResultForMonth(4).dummyCount, 2);
    EXPECT_EQ(tally.total.price, 1000 - 2000);

    // A copy, so the comparison below sees any change monthClear makes to the total.
    ResultData total = tally.total;
    tally.monthClear(4);
    EXPECT_EQ(tally.getResultForMonth(4), ResultData{});
    EXPECT_EQ(tally.getResultForMonth(3).normalCount, 1);
    EXPECT_EQ(tally.total, total);
}

TEST(MonthResultData, MonthOutsideTheYearTouchesNoRecord) {
    MonthResultData tally;
    auto rare = chestnut(Kind::Rare);
    // 0 and 13 sit just outside the valid range. Each of the four passes still adds a rare at
    // combo 0 to the total, 4 x 2000 = 8000.
    for (int month : {0, 13, -1, 100}) {
        EXPECT_FALSE(tally.increment(rare, month, 0));
        tally.monthClear(month);
        EXPECT_EQ(tally.getResultForMonth(month), ResultData{}) << month;
    }
    EXPECT_EQ(tally.total.rareCount, 4);
    EXPECT_EQ(tally.total.price, 8000);
    for (const ResultData& r : tally.months)
        EXPECT_EQ(r, ResultData{});
}
