#pragma once

#include "Model/PlayRules.h"
#include "Model/ResultData.h"

#include <array>

/// The tally of one play: a running total and one record per calendar month.
/// Months are numbered 1 to 12; a month outside that range touches no month
/// record.
class MonthResultData {
public:
    /// Adds one caught chestnut of `kind`, with the combo count at the catch,
    /// to the total and to the record of `month`; false when `month` is
    /// outside 1 to 12 (the total counts it all the same).
    bool increment(const ChestnutKind& kind, int month, int combo);
    /// A copy of the record of `month` (all zero outside 1 to 12).
    ResultData getResultForMonth(int month) const;
    /// The money of `month` alone (0 outside 1 to 12): the play reads it
    /// every frame.
    int32_t priceForMonth(int month) const {
        return month < 1 || month > 12 ? 0 : months[static_cast<size_t>(month - 1)].price;
    }
    /// Empties the record of `month`; the total is kept.
    void monthClear(int month);

    /// Points of one chestnut: its base points times the combo band's factor,
    /// truncated; a dummy always costs 1000.
    static int pointsFor(const ChestnutKind& kind, int combo);

    ResultData total;
    std::array<ResultData, 12> months{};

private:
    ResultData* record(int month);
};
