/*
 * Gives the price screen its rows from one table, which pairs a plate's picture with the
 * ResultData member it counts. Row numbers index the table directly, so callers keep them within 0
 * to 4.
 */
#include "View/Result/PricePlates.h"

#include "Utils/Utils.h"

namespace {

struct Row {
    const char* picture;
    int32_t ResultData::*count;
};
constexpr std::array<Row, PricePlates::kRows> kRowTable = {{
    {"res/result/bg_price_rare.png", &ResultData::rareCount},
    {"res/result/bg_price_silver.png", &ResultData::silverCount},
    {"res/result/bg_price_normal.png", &ResultData::normalCount},
    {"res/result/bg_price_miss.png", &ResultData::missCount},
    {"res/result/bg_price_dummy.png", &ResultData::dummyCount},
}};

const Row& row(int r) {
    return kRowTable[static_cast<size_t>(r)];
}

} // namespace

const char* PricePlates::picture(int r) {
    return row(r).picture;
}

int PricePlates::count(const ResultData& total, int r) {
    return total.*(row(r).count);
}

std::string PricePlates::text(const ResultData& total, int r) {
    return FormatWithCommas(count(total, r));
}

engine::Rect PricePlates::plateFrame(int r) {
    // Row 4 starts at y 20 + 348 = 368; the right edge at −42 is off the screen.
    return {-320, 20 + 87.0f * static_cast<float>(r), 278, 70};
}

engine::Rect PricePlates::labelFrame(int r) {
    return {144, 19 + static_cast<float>(r), 55, 40};
}
