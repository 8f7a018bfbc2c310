/*
 * Pins the arithmetic of a grid with three columns and four rows to a page, each page 320 units
 * wide. One half goes from an entry's index to its page, slot and frames. The other goes from the
 * scroll offset, which is zero or negative, to the current page, its arrows and the target of a
 * page turn. It all works on plain numbers, so no scene is needed.
 */
#include "View/Collection/CollectionGrid.h"

#include <gtest/gtest.h>

namespace {
void expectFrame(engine::Rect r, float x, float y, float w, float h, int i) {
    EXPECT_FLOAT_EQ(r.origin.x, x) << i;
    EXPECT_FLOAT_EQ(r.origin.y, y) << i;
    EXPECT_FLOAT_EQ(r.size.width, w) << i;
    EXPECT_FLOAT_EQ(r.size.height, h) << i;
}
} // namespace

TEST(CollectionGrid, PagesOfTwelve) {
    struct Case {
        int entries, pages;
    } cases[] = {{0, 0}, {1, 1}, {12, 1}, {13, 2}, {15, 2}, {24, 2}, {25, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(CollectionGrid::pageCount(c.entries), c.pages) << c.entries;
}

TEST(CollectionGrid, EntriesFillRowsThenPages) {
    struct Case {
        int i;
        float basketX, basketY, dummyX, dummyY;
    } cases[] = {
        {0, 25, 105, 30, 72},
        {1, 124, 105, 129, 72},
        {2, 223, 105, 228, 72},
        {3, 25, 190, 30, 157},
        {5, 223, 190, 228, 157},
        {6, 25, 275, 30, 242},
        {11, 223, 360, 228, 327},
        // The 13th entry is the first basket of the second page.
        {12, 345, 105, 350, 72},
        {14, 543, 105, 548, 72},
        {23, 543, 360, 548, 327},
        {24, 665, 105, 670, 72},
    };
    // Basket x is 25 + 99 * column + 320 * page and y is 105 + 85 * row. Entry 23 is page 1,
    // column 2, row 3, which gives 543 and 360.
    for (const auto& c : cases) {
        expectFrame(CollectionGrid::basketFrame(c.i), c.basketX, c.basketY, 73, 51, c.i);
        expectFrame(CollectionGrid::dummyFrame(c.i), c.dummyX, c.dummyY, 65, 65, c.i);
        // An owned entry's chestnut sits 2 units lower than a dummy would.
        expectFrame(CollectionGrid::buttonFrame(c.i), c.dummyX, c.dummyY + 2, 65, 65, c.i);
    }
    EXPECT_EQ(CollectionGrid::slot(13).page, 1);
    EXPECT_EQ(CollectionGrid::slot(13).column, 1);
    EXPECT_EQ(CollectionGrid::slot(13).row, 0);
}

TEST(CollectionGrid, PageAtRestRoundsUp) {
    // The page is -offset / width rounded up, so -1 already counts as page 1 and -321 as page 2.
    struct Case {
        float offset;
        int page;
    } cases[] = {{0, 0}, {-0.0f, 0}, {-1, 1}, {-319, 1}, {-320, 1}, {-321, 2}, {-640, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(CollectionGrid::pageAtRest(c.offset, 320), c.page) << c.offset;
    // A width of zero answers page 0 instead of dividing by it.
    EXPECT_EQ(CollectionGrid::pageAtRest(-320, 0), 0);
}

TEST(CollectionGrid, ArrowsPointOnlyWhereThereIsAPage) {
    using A = CollectionGrid::Arrows;
    // The first flag stands for an earlier page, the second for a later one.
    struct Case {
        int page, pages;
        A arrows;
    } cases[] = {
        {0, 2, {false, true}}, {1, 2, {true, false}}, {0, 3, {false, true}},
        {1, 3, {true, true}},  {2, 3, {true, false}}, {0, 1, {false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CollectionGrid::arrowsAt(c.page, c.pages), c.arrows) << c.page << "/" << c.pages;
}

TEST(CollectionGrid, TurnsOnePageFromWhereverTheGridIs) {
    // Only the sign of steps matters: 3 steps from page 0 still lead to page 1. Between pages the
    // turn goes to the nearest page in that direction, so -100 leads to 1 or back to 0. No value
    // means there is nowhere to turn.
    struct Case {
        float offset;
        int pages, steps;
        std::optional<int> to;
    } cases[] = {
        {0, 2, 1, 1},
        {0, 2, -1, std::nullopt},
        {-320, 2, 1, std::nullopt},
        {-320, 2, -1, 0},
        {0, 3, 3, 1},
        {-640, 3, -2, 1},
        {-100, 3, 1, 1},
        {-100, 3, -1, 0},
        {-420, 3, 1, 2},
        {-420, 3, -1, 1},
        {0, 1, 1, std::nullopt},
        {0, 3, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CollectionGrid::turnTo(c.offset, 320, c.pages, c.steps), c.to)
            << c.offset << " " << c.pages << " " << c.steps;
    EXPECT_EQ(CollectionGrid::turnTo(-320, 0, 3, 1), std::nullopt);
}
