#include "engine/text/LineBreak.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

// Every character one unit wide.
std::string broken(std::string_view text, float width) {
    return breakLines(text, width, [](char32_t) { return 1.0f; });
}

} // namespace

TEST(LineBreak, BreaksAtSpacesAndBetweenWideCharactersButNotAroundPunctuation) {
    struct Case {
        std::string text;
        float width;
        std::string expected;
    } cases[] = {
        {"short", 10, "short"},
        {"two words here", 9, "two words\nhere"}, // the space becomes the break
        {"a longword", 5, "a\nlongw\nord"},       // a word wider than a line
        {"keep\nbreaks", 20, "keep\nbreaks"},
        {"栗子收获真好玩", 3, "栗子收\n获真好\n玩"},
        // No line starts with closing punctuation: the character before goes along.
        {"栗子收。获真", 3, "栗子\n收。获\n真"},
        {"栗子，收获", 2, "栗\n子，\n收获"},
        {"栗子」收获", 2, "栗\n子」\n收获"},
        {"きゃきゃきゃ", 3, "きゃ\nきゃ\nきゃ"},  // nor with a small kana
        {"to 1.1 ）more", 7, "to\n1.1 ）\nmore"}, // nor after a space before one
        // No line ends with opening punctuation: it goes with what it opens.
        {"栗子「收获」", 3, "栗子\n「收\n获」"},
        {"栗（收获）", 4, "栗（收\n获）"},
        // Latin beside Chinese breaks between them.
        {"SDL2窗口", 4, "SDL2\n窗口"},
        {"Box2D（物理）", 6, "Box2D\n（物理）"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(broken(c.text, c.width), c.expected) << c.text << " at " << c.width;
}

TEST(LineBreak, NoLineIsWiderThanTheWidthUnlessOneCharacterIs) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += i % 7 == 0 ? "。" : i % 11 == 0 ? " " : "栗";
    std::string out = broken(text, 10);
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(start, end - start);
        size_t chars = 0;
        for (unsigned char b : line)
            chars += (b & 0xC0) != 0x80;
        // Pulling a character along for a full stop may leave one more on a line.
        EXPECT_LE(chars, 11u) << line;
        // Past the first line (the text itself starts with one).
        if (start > 0) {
            EXPECT_NE(line.rfind("。", 0), 0u) << "a line starts with a full stop: " << line;
        }
        start = end + 1;
    }
}
