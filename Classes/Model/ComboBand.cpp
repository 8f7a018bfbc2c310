/*
 * Finds the band for a combo count by walking a table sorted from the highest threshold down and
 * taking the first one reached. A combo of 12 misses 15 and stops at 10, for a factor of 1.1. The
 * descending order is essential: with a low threshold first, every higher combo would stop there.
 */
#include "Model/ComboBand.h"

#include <iterator>

namespace {

// From the highest band down.
constexpr ComboBand kBands[] = {
    {100, PlaySound::Combo15, 6, 2.0f, 1.5}, {50, PlaySound::Combo15, 5, 2.0f, 1.5},
    {40, PlaySound::Combo15, 4, 1.8f, 1.4},  {30, PlaySound::Combo15, 3, 1.6f, 1.3},
    {20, PlaySound::Combo15, 2, 1.4f, 1.2},  {15, PlaySound::Combo15, 1, 1.2f, 1.1},
    {10, PlaySound::Combo10, 1, 1.2f, 1.1},  {8, PlaySound::Combo8, 0, 0.8f, 1.0},
    {6, PlaySound::Combo6, 0, 0.8f, 1.0},    {3, PlaySound::Combo3, 0, 0.8f, 1.0},
    {2, PlaySound::Combo1, 0, 0.8f, 1.0},    {1, PlaySound::Combo1, -1, 1.0f, 1.0},
};

} // namespace

const ComboBand& ComboBand::of(int combo) {
    for (const ComboBand& band : kBands)
        if (combo >= band.from) return band;
    // Reached only by a combo below 1, which gets the last entry, with factor 1.0 and no display.
    return kBands[std::size(kBands) - 1];
}
