/*
 * Sorts each caught chestnut into a count and a price, once for the whole play and once for its
 * month. countFor picks both the counter and the base points, and pointsFor reuses it for pricing,
 * so the two follow one table. increment updates the total even when the month is out of range.
 * Clearing a month leaves the total alone, so the months may add up to less than it.
 */
#include "View/Play/MonthResultData.h"

#include "View/Play/KuriSprite.h"
#include "engine/platform/Log.h"

#include <cmath>

namespace {

double comboFactor(int combo) {
    if (combo >= 50) return 1.5;
    if (combo >= 40) return 1.4;
    if (combo >= 30) return 1.3;
    if (combo >= 20) return 1.2;
    if (combo >= 10) return 1.1;
    return 1.0;
}

// The count a chestnut adds to, and its base points.
int32_t* countFor(ResultData& r, const ChestnutKind& k, int& base) {
    base = 0;
    // Tested before the stage, so a dummy at any stage lands in its own count. Its base stays 0
    // because pointsFor charges for it without a combo factor.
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
    if (kind.dummy) return -1000;
    // Only the base points are wanted here; the throwaway record gives countFor something to point
    // into. A silver at stage 2 with combo 25 earns 1000 * 1.2 = 1200, and a stage without a case
    // earns 0.
    ResultData scratch;
    int base = 0;
    countFor(scratch, kind, base);
    return static_cast<int>(std::trunc(base * comboFactor(combo)));
}

int MonthResultData::pointsFor(const KuriSprite* kuri, int combo) {
    return pointsFor(kuri->kind(), combo);
}

ResultData* MonthResultData::record(int month) {
    if (month < 1 || month > 12) return nullptr;
    return &months[static_cast<size_t>(month - 1)];
}

void MonthResultData::increment(const KuriSprite* kuri, int month, int combo) {
    if (!kuri) return;
    ResultData* monthRecord = record(month);
    if (!monthRecord)
        engine::log("tally: month %d is outside 1 to 12; only the total counts it", month);
    const ChestnutKind kind = kuri->kind();
    int base = 0;
    if (int32_t* count = countFor(total, kind, base)) ++*count;
    if (monthRecord)
        if (int32_t* count = countFor(*monthRecord, kind, base)) ++*count;
    int points = pointsFor(kind, combo);
    total.price += points;
    if (monthRecord) monthRecord->price += points;
    engine::log("price: %d", total.price);
    engine::log("arrResultDatas month(%d): %d", month - 1, total.price);
}

ResultData MonthResultData::getResultForMonth(int month) const {
    if (month < 1 || month > 12) return {};
    return months[static_cast<size_t>(month - 1)];
}

void MonthResultData::monthClear(int month) {
    if (ResultData* r = record(month)) *r = {};
}
