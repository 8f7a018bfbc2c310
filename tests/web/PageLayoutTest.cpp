// Pages laid out as the web view shows them, with the estimated text
// measures (a Chinese character as wide as the font size, a Latin letter
// half): line breaks by the rules of Chinese and Japanese text, the page's
// own styles, lists, tables and links.
#include "engine/web/PageLayout.h"

#include "engine/web/WebPage.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using Kind = PageLayout::Item::Kind;

// A page without margins, 10-unit text, `width` units wide.
PageLayout layOut(const std::string& body, float width = 100, const std::string& style = "") {
    std::string html =
        "<style>body { margin: 0; font-size: 10px; } p { margin: 0; }" + style + "</style>" + body;
    PageLayout::Options options;
    options.width = width;
    return PageLayout::layout(WebPage::parse(html, "http://h/page").markup, options);
}

// The texts drawn, a line each.
std::vector<std::string> lines(const PageLayout& page) {
    std::vector<std::string> out;
    for (const auto& item : page.items)
        if (item.kind == Kind::Text) out.push_back(item.text);
    return out;
}

const PageLayout::Item* textItem(const PageLayout& page, const std::string& text) {
    for (const auto& item : page.items)
        if (item.kind == Kind::Text && item.text == text) return &item;
    return nullptr;
}

} // namespace

// Ten characters fit a line. A line breaks between any two characters, but
// closing punctuation goes down with the character before it and opening
// punctuation with the one after it.
TEST(PageLayout, ChineseAndJapaneseTextBreaksByItsRules) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"一二三四五六七八九十一二三", {"一二三四五六七八九十", "一二三"}},
        {"一二三四五六七八九十。一二", {"一二三四五六七八九", "十。一二"}},
        {"一二三四五六七八九十」、二", {"一二三四五六七八九", "十」、二"}},
        {"一二三四五六七八九「十二", {"一二三四五六七八九", "「十二"}},
        {"かなカナかなカナかなカナ！", {"かなカナかなカナかな", "カナ！"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(layOut(std::string("<p>") + c.text + "</p>")), c.lines) << c.text;
}

TEST(PageLayout, LatinWordsBreakAtSpaces) {
    // 5 units a letter: four words and their spaces take 95 units of 100.
    EXPECT_EQ(lines(layOut("<p>aaaa bbbb cccc dddd eeee</p>", 100)),
              (std::vector<std::string>{"aaaa bbbb cccc dddd", "eeee"}));
    // A word wider than its line stays on it, drawn as far as the view
    // shows it: the 20 letters that fit and the one cut by the edge.
    EXPECT_EQ(lines(layOut("<p>" + std::string(100000, 'a') + "</p>", 100)),
              std::vector<std::string>{std::string(21, 'a')});
}

TEST(PageLayout, HeadingsAndTheSheetsStylesShow) {
    PageLayout page = layOut(
        "<h1>Big</h1><p class=note>Note</p><p style=\"color: #00ff00; text-align: center\">Mid</p>"
        "<div style=\"background: #0000ff; margin-left: 20px; padding: 5px\">Boxed</div>",
        200, ".note { color: #ff0000; font-weight: bold; margin-top: 30px }");
    const PageLayout::Item* big = textItem(page, "Big");
    const PageLayout::Item* note = textItem(page, "Note");
    const PageLayout::Item* mid = textItem(page, "Mid");
    const PageLayout::Item* boxed = textItem(page, "Boxed");
    ASSERT_TRUE(big && note && mid && boxed);
    EXPECT_EQ(big->fontSize, 20) << "h1 is twice the body's text";
    EXPECT_TRUE(big->bold);
    EXPECT_EQ(note->colour, (Color4B{255, 0, 0, 255}));
    EXPECT_TRUE(note->bold);
    EXPECT_GE(note->rect.minY() - big->rect.maxY(), 25) << "its sheet's top margin";
    EXPECT_EQ(mid->colour, (Color4B{0, 255, 0, 255}));
    EXPECT_NEAR(mid->rect.minX() + mid->rect.size.width / 2, 100, 1) << "centred";
    EXPECT_EQ(boxed->rect.minX(), 25) << "margin and padding";
    bool background = false;
    for (const auto& item : page.items)
        background |= item.kind == Kind::Box && item.colour == Color4B{0, 0, 255, 255} &&
                      item.rect.minX() == 20 && item.rect.size.width == 180;
    EXPECT_TRUE(background) << "the div's background, inside its margin";
}

TEST(PageLayout, ListsHaveMarkersAndTablesColumns) {
    PageLayout page = layOut("<ul><li>One</li><li>Two</li></ul><ol><li>First</li></ol>"
                             "<table><tr><td>Left</td><td>Right</td></tr></table>",
                             200);
    const PageLayout::Item* one = textItem(page, "One");
    const PageLayout::Item* two = textItem(page, "Two");
    ASSERT_TRUE(one && two);
    EXPECT_GT(two->rect.minY(), one->rect.minY());
    EXPECT_EQ(one->rect.minX(), 40) << "the list's indent";
    int bullets = 0;
    for (const auto& item : page.items)
        bullets +=
            item.kind == Kind::Box && item.rect.maxX() <= 40 && item.rect.minY() < two->rect.maxY();
    EXPECT_EQ(bullets, 2) << "a bullet before each item";
    EXPECT_NE(textItem(page, "1."), nullptr) << "a numbered list counts";
    const PageLayout::Item* left = textItem(page, "Left");
    const PageLayout::Item* right = textItem(page, "Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->rect.minY(), right->rect.minY()) << "cells of a row side by side";
    EXPECT_GT(right->rect.minX(), left->rect.maxX());
}

TEST(PageLayout, LinksKnowTheirWordsAreasAndPictures) {
    PageLayout::Options options;
    options.width = 100;
    options.pictureSizes["http://h/pic.png"] = {30, 20};
    std::string html = "<style>body { margin: 0; font-size: 10px }</style>"
                       "<p>Go <a href=\"/there\">over   there</a> now</p>"
                       "<a href=\"/pic\"><img src=\"pic.png\"></a><img src=\"other.png\">";
    PageLayout page = PageLayout::layout(WebPage::parse(html, "http://h/page").markup, options);
    ASSERT_EQ(page.links.size(), 2u);
    EXPECT_EQ(page.links[0].url, "http://h/there");
    EXPECT_EQ(page.links[0].text, "over there");
    const PageLayout::Item* link = textItem(page, "over there");
    ASSERT_NE(link, nullptr) << "a link's words are a run of their own";
    EXPECT_EQ(link->link, 0);
    EXPECT_EQ(textItem(page, "Go ")->link, -1);
    // Underlined (as the default sheet has links), in its colour: one line
    // under the whole run, below the baseline and within its line.
    std::vector<const PageLayout::Item*> under;
    for (const auto& item : page.items)
        if (item.kind == Kind::Box && item.colour == link->colour &&
            item.rect.minY() > link->rect.minY() + link->rect.size.height / 2 &&
            item.rect.maxY() <= link->rect.maxY() + 2)
            under.push_back(&item);
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0]->rect.minX(), link->rect.minX());
    EXPECT_NEAR(under[0]->rect.size.width, link->rect.size.width, 1);
    ASSERT_FALSE(page.links[0].areas.empty());
    std::vector<const PageLayout::Item*> pictures;
    for (const auto& item : page.items)
        if (item.kind == Kind::Picture) pictures.push_back(&item);
    // The one whose size is not known yet has no place until it arrives.
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->url, "http://h/pic.png");
    EXPECT_EQ(pictures[0]->rect.size, (Size{30, 20}));
    EXPECT_EQ(pictures[0]->link, 1);
}

// Boxes that lay their content out again (table cells, floats) multiply the
// layout's work as they nest, and a box costs more the deeper it lies: past
// its bound a page shows its words as one plain paragraph, instead of
// keeping a loader thread for minutes (twenty nested tables took a minute,
// forty nested floats did not end, two hundred boxes in six tables a
// second).
TEST(PageLayout, NestingThatWouldTakeTooLongShowsThePlainWords) {
    auto repeat = [](const std::string& open, int n) {
        std::string html;
        for (int i = 0; i < n; ++i)
            html += open;
        return html;
    };
    auto nested = [&](const std::string& open, int n) { return repeat(open, n) + "deep words"; };
    struct Case {
        const char* what;
        std::string html;
        bool simplified;
    } cases[] = {
        {"three tables", nested("<table><tr><td>", 3), false},
        {"twenty tables", nested("<table><tr><td>", 20), true},
        {"forty floats", nested("<div style=\"float: left\">", 40), true},
        {"tables styled in by a sheet", nested("<div class=t><div class=c>", 24), true},
        {"sixty plain boxes", nested("<div>", 60), false},
        {"boxes deep in tables", repeat("<table><tr><td>", 6) + nested("<div>", 200), true},
    };
    for (const auto& c : cases) {
        PageLayout page = layOut(c.html, 200, ".t { display: table } .c { display: table-cell }");
        EXPECT_EQ(page.simplified, c.simplified) << c.what;
        EXPECT_EQ(lines(page), std::vector<std::string>{"deep words"}) << c.what;
    }
}
