// Line breaking by the rules of Chinese and Japanese text, measured with
// every character one unit wide (so a line of width 5 holds five).
#include "engine/text/LineBreaker.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

using engine::LineBreaker;

namespace {

float characters(std::string_view s) {
    float n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Code points of UTF-8 text of one, two and three byte characters.
std::u32string codePoints(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t n = b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        char32_t c = n == 1 ? b : b & (n == 2 ? 0x1F : 0x0F);
        for (size_t k = 1; k < n; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

} // namespace

TEST(LineBreaker, KeepsClosingPunctuationOffALinesStartAndOpeningOffItsEnd) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        float width;
        Lines lines;
    } cases[] = {
        {"", 5, {}},
        {"栗子", 5, {"栗子"}},
        {"一二三四五六七", 5, {"一二三四五", "六七"}},
        // The full stop would start the second line: the last character goes with it.
        {"一二三四五。六", 5, {"一二三四", "五。六"}},
        {"一二三四五，。六", 5, {"一二三四", "五，。六"}},
        {"一二三四「五六」", 5, {"一二三四", "「五六」"}},
        {"一二三「四五六", 4, {"一二三", "「四五六"}},
        {"最常见的栗子。圆滚滚、笑眯眯，每个季节都捡得到。",
         6,
         {"最常见的栗", "子。圆滚滚、", "笑眯眯，每个", "季节都捡得", "到。"}},
        // Words break at spaces, the spaces dropped; a long word by characters.
        {"ab cd ef", 5, {"ab cd", "ef"}},
        {"abcdefgh", 5, {"abcde", "fgh"}},
        {"No.1 栗子", 5, {"No.1", "栗子"}},
        {"3.14 is pi", 6, {"3.14", "is pi"}},
        {"栗子abc", 4, {"栗子", "abc"}},
        {"一二\n三", 5, {"一二", "三"}},
        {"一二\n", 5, {"一二", ""}},
        {"一二三四五六", 0, {"一二三四五六"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineBreaker::lines(c.text, c.width, characters), c.lines) << c.text;
}

// Every width from the widest glued piece up: no line too wide, none
// starting with a closing mark or ending with an opening one.
TEST(LineBreaker, NoLineIsTooWideNorStartsOrEndsWithTheWrongMark) {
    const std::string text = "大得塞满筐的栗子，得意地笑着。只有大筐才装得下。（真的！）";
    for (float width = 3; width <= 12; ++width)
        for (const std::string& line : LineBreaker::lines(text, width, characters)) {
            EXPECT_LE(characters(line), width) << line;
            std::u32string u = codePoints(line);
            ASSERT_FALSE(u.empty());
            EXPECT_FALSE(LineBreaker::isClosing(u.front())) << width << ": " << line;
            EXPECT_FALSE(LineBreaker::isOpening(u.back())) << width << ": " << line;
        }
}
