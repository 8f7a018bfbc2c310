/*
 * Keeps a harvest's tally twice over, as a running total and as twelve monthly records, and prices
 * each chestnut by kind and combo. increment is the way in: countFor picks the counter and base
 * points, and ComboBand supplies the factor.
 */
#include "Model/MonthResultData.h"

#include "Model/ComboBand.h"

#include <cmath>

namespace {

// The count a chestnut adds to, and its base points.
int32_t* countFor(ResultData& r, const ChestnutKind& k, int& base) {
    // Set first, so a stage without a counter, such as 0, is worth no points.
    base = 0;
    if (k.dummy) return &r.dummyCount;
    switch (k.stage) {
    case 1:
        base = 200;
        return &r.stage1Count;
    case 2:
        if (k.rare) {
            base = 2000;
            return &r.rareCount;
        }
        if (k.silver) {
            base = 1000;
            return &r.silverCount;
        }
        base = 500;
        return &r.normalCount;
    case 3:
        base = 100;
        return &r.missCount;
    default:
        return nullptr;
    }
}

} // namespace

int MonthResultData::pointsFor(const ChestnutKind& kind, int combo) {
    // A dummy's loss is fixed and not multiplied by the combo.
    if (kind.dummy) return -1000;
    // countFor needs a record to point into; this throwaway one lets the price be asked without
    // counting anything.
    ResultData scratch;
    int base = 0;
    countFor(scratch, kind, base);
    // A rare chestnut at stage 2 with a combo of 50 gives 2000 * 1.5 = 3000; fractions are cut
    // towards zero.
    return static_cast<int>(std::trunc(base * ComboBand::of(combo).factor));
}

ResultData* MonthResultData::record(int month) {
    if (month < 1 || month > 12) return nullptr;
    return &months[static_cast<size_t>(month - 1)];
}

bool MonthResultData::increment(const ChestnutKind& kind, int month, int combo) {
    ResultData* monthRecord = record(month);
    int base = 0;
    // The total is updated even when the month is outside 1 to 12; false then says only that no
    // monthly record took it.
    if (int32_t* count = countFor(total, kind, base)) ++*count;
    if (monthRecord)
        if (int32_t* count = countFor(*monthRecord, kind, base)) ++*count;
    int points = pointsFor(kind, combo);
    total.price += points;
    if (monthRecord) monthRecord->price += points;
    return monthRecord != nullptr;
}

ResultData MonthResultData::getResultForMonth(int month) const {
    if (month < 1 || month > 12) return {};
    return months[static_cast<size_t>(month - 1)];
}

void MonthResultData::monthClear(int month) {
    // Only the month's record is reset; total keeps what that month added.
    if (ResultData* r = record(month)) *r = {};
}
