#pragma once

#include "engine/base/Geometry.h"

#include <optional>

/// Where the collection screens put entry i: pages of 3 columns by 4 rows,
/// each page 320 units to the right of the one before. Frames are (x, y,
/// width, height) from the top-left corner, y downward, within the grid's
/// content (page p starts at x = 320 p).
class CollectionGrid {
public:
    static constexpr int kColumns = 3;
    static constexpr int kRows = 4;
    static constexpr int kPerPage = kColumns * kRows;
    static constexpr float kPageWidth = 320;

    struct Slot {
        int page, column, row;
    };

    /// ceil(n / 12): the pages n entries fill (0 for none).
    static int pageCount(int entries);
    /// Page, column and row of entry `i` (0 or more).
    static Slot slot(int i);
    /// The basket under entry `i`: (x0 + 25, 85 r + 105, 73, 51).
    static engine::Rect basketFrame(int i);
    /// The dummy of an unowned entry: (x0 + 30, 85 r + 72, 65, 65).
    static engine::Rect dummyFrame(int i);
    /// The chestnut button of an owned entry, 2 units lower than a dummy.
    static engine::Rect buttonFrame(int i);

    /// The page a paged scroll shows at rest: ceil(|offset x| / view width).
    static int pageAtRest(float offsetX, float viewWidth);
    /// Which arrows a page at rest shows: the left one from page 1 on, the
    /// right one before the last page.
    struct Arrows {
        bool left, right;
        bool operator==(const Arrows&) const = default;
    };
    static Arrows arrowsAt(int page, int pageCount);
    /// The page an arrow, the wheel or a paging key turns to from offset x
    /// (at rest or moving): the page after floor(|x| / width) for steps
    /// above 0, the one before ceil(|x| / width) below 0; nothing past
    /// either end or for no steps.
    static std::optional<int> turnTo(float offsetX, float viewWidth, int pageCount, int steps);

private:
    /// x0 = 99 c + 320 p.
    static float columnLeft(Slot s);
};
