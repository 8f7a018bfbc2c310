#pragma once

#include "Model/ResultData.h"
#include "engine/base/Geometry.h"

#include <array>
#include <string>

/// The five plates of the price screen, top to bottom: what each shows and
/// where it goes. Frames are (x, y, width, height) from the top-left, y down.
class PricePlates {
public:
    static constexpr int kRows = 5;
    /// Plates slide in one after another, each in this many seconds.
    static constexpr float kSlideSeconds = 0.4f;
    /// Where every plate comes to rest (frame x).
    static constexpr float kRestX = 22;

    /// The plate picture of row `r` (before imageString): rare, silver,
    /// normal, miss, dummy.
    static const char* picture(int r);
    /// The count row `r` shows, from the play's total.
    static int count(const ResultData& total, int r);
    /// The text of row `r`: its count with thousands separators.
    static std::string text(const ResultData& total, int r);
    /// The plate of row `r` before it slides in: (−320, 20 + 87 r, 278, 70).
    static engine::Rect plateFrame(int r);
    /// The count label within the plate: (144, 19 + r, 55, 40).
    static engine::Rect labelFrame(int r);
};
