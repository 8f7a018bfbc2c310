#include "View/Help/HelpPaging.h"

#include <gtest/gtest.h>
#include <optional>

namespace {
constexpr float kWidth = 320;
}

TEST(HelpPaging, ArrowsAtRestByPage) {
    struct Case {
        float x;
        bool prev, next;
    } cases[] = {
        {0, false, true},
        {-320, true, true},
        {-640, true, false},
        // A float step short of or past a page boundary is still that page.
        {-319.9999f, true, true},
        {-320.0001f, true, true},
        {-640.0002f, true, false},
    };
    for (const auto& c : cases) {
        HelpPaging::Arrows want{c.prev, c.next};
        EXPECT_EQ(HelpPaging::arrowsAtRest(c.x, kWidth), want) << c.x;
    }
}

TEST(HelpPaging, ArrowsLeadOnePageFromARestingOffset) {
    struct Case {
        float x;
        std::optional<float> prev, next;
    } cases[] = {
        {0, std::nullopt, -320.0f},
        {-320, 0.0f, -640.0f},
        {-640, -320.0f, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HelpPaging::prevOffset(c.x, kWidth), c.prev) << c.x;
        EXPECT_EQ(HelpPaging::nextOffset(c.x, kWidth), c.next) << c.x;
    }
}

TEST(HelpPaging, BetweenPagesPrevRoundsDownAndNextRoundsUp) {
    struct Case {
        float x;
        std::optional<float> prev, next;
    } cases[] = {
        // Between pages 0 and 1: back has nowhere before page 0; on to page 2.
        {-100, std::nullopt, -640.0f},
        // Between pages 1 and 2: back to page 0, on has nowhere after page 2.
        {-500, 0.0f, std::nullopt},
        // Past the last page (a drag beyond the limit) leads nowhere further.
        {-700, -320.0f, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HelpPaging::prevOffset(c.x, kWidth), c.prev) << c.x;
        EXPECT_EQ(HelpPaging::nextOffset(c.x, kWidth), c.next) << c.x;
    }
}
