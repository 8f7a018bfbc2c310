#pragma once

#include <cstdint>

/// What one play (or one month of it) caught and earned.
struct ResultData {
    int32_t stage1Count = 0;
    int32_t normalCount = 0;
    int32_t silverCount = 0;
    int32_t rareCount = 0;
    /// Over-ripe chestnuts; the result screens call this row "miss".
    int32_t missCount = 0;
    int32_t dummyCount = 0;
    /// The money earned, combo bonus included; may be negative.
    int32_t price = 0;

    bool operator==(const ResultData&) const = default;
};
