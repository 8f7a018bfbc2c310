/*
 * Plain arithmetic from entry numbers to frames and from scroll offsets to pages, with no state or
 * nodes. slot splits the number, columnLeft turns the slot into an x, and the frame methods add
 * their own offsets.
 */
#include "View/Collection/CollectionGrid.h"

#include <cmath>

int CollectionGrid::pageCount(int entries) {
    // Adding 11 before dividing by 12 rounds up: 12 entries fill 1 page, 13 fill 2.
    return entries <= 0 ? 0 : (entries + kPerPage - 1) / kPerPage;
}

CollectionGrid::Slot CollectionGrid::slot(int i) {
    // Entry 17 is on page 1 with s = 5, so column 2, row 1; its basket frame starts at (543, 190).
    int s = i % kPerPage;
    return {i / kPerPage, s % kColumns, s / kColumns};
}

float CollectionGrid::columnLeft(Slot s) {
    return 99.0f * static_cast<float>(s.column) + kPageWidth * static_cast<float>(s.page);
}

engine::Rect CollectionGrid::basketFrame(int i) {
    Slot s = slot(i);
    return {columnLeft(s) + 25, 85.0f * static_cast<float>(s.row) + 105, 73, 51};
}

engine::Rect CollectionGrid::dummyFrame(int i) {
    Slot s = slot(i);
    return {columnLeft(s) + 30, 85.0f * static_cast<float>(s.row) + 72, 65, 65};
}

engine::Rect CollectionGrid::buttonFrame(int i) {
    engine::Rect r = dummyFrame(i);
    r.origin.y += 2;
    return r;
}

int CollectionGrid::pageAtRest(float offsetX, float viewWidth) {
    if (viewWidth <= 0) return 0;
    return static_cast<int>(std::ceil(std::abs(offsetX) / viewWidth));
}

CollectionGrid::Arrows CollectionGrid::arrowsAt(int page, int pageCount) {
    return {page >= 1, page < pageCount - 1};
}

std::optional<int> CollectionGrid::turnTo(float offsetX, float viewWidth, int pageCount,
                                          int steps) {
    if (viewWidth <= 0 || steps == 0) return std::nullopt;
    // Between pages, at 1.5, forward gives 2 and back gives 1; at rest on 1 they give 2 and 0.
    float at = std::abs(offsetX) / viewWidth;
    int page =
        steps > 0 ? static_cast<int>(std::floor(at)) + 1 : static_cast<int>(std::ceil(at)) - 1;
    if (page < 0 || page >= pageCount) return std::nullopt;
    return page;
}
