#include "View/Help/HelpPaging.h"

#include <cmath>

namespace HelpPaging {

namespace {
// Offsets come from float steps of the scroll view; a page boundary missed
// by less than this still is the boundary.
constexpr float kTolerance = 1e-3f;

float pages(float offsetX, float width) {
    return width > 0 ? std::fabs(offsetX) / width : 0;
}
int roundedUp(float p) {
    return static_cast<int>(std::ceil(p - kTolerance));
}
int roundedDown(float p) {
    return static_cast<int>(std::floor(p + kTolerance));
}
} // namespace

int pageAtRest(float offsetX, float width) {
    return roundedUp(pages(offsetX, width));
}

std::optional<float> prevOffset(float offsetX, float width) {
    int p = roundedDown(pages(offsetX, width));
    if (p <= 0) return std::nullopt;
    return static_cast<float>(1 - p) * width;
}

std::optional<float> nextOffset(float offsetX, float width) {
    int p = roundedUp(pages(offsetX, width));
    if (p >= kPageCount - 1) return std::nullopt;
    return -static_cast<float>(p + 1) * width;
}

Arrows arrowsAtRest(float offsetX, float width) {
    int p = pageAtRest(offsetX, width);
    return {p >= 1, p < kPageCount - 1};
}

} // namespace HelpPaging
