#include "engine/web/WebPage.h"

#include "PictureBytes.h"
#include "engine/render/ImageSize.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using Kind = WebPage::Block::Kind;

std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

} // namespace

TEST(WebPage, LinksAndPicturesInPageOrder) {
    WebPage page = WebPage::parse(R"(<title>T</title>
        <a href="a.html">A</a>
        <a href="pic.html"><img src="p1.png" alt=" First  one " width="40" height="20"></a>
        <p><img src="/p2.jpg" width="50%"></p>
        <a href="both.html">Both <img src="p3.png"></a>
        <img alt="no source"><img src="">
        <a href="empty.html"></a>)",
                                  "http://h/dir/index.html");
    EXPECT_EQ(page.title, "T");
    ASSERT_EQ(page.links.size(), 4u);
    // Five img tags are in the page, but the one without a source and the one with an empty source
    // are left out.
    ASSERT_EQ(page.pictures.size(), 3u);
    // Addresses resolve against the page's URL: "p1.png" lands in /dir/, while "/p2.jpg" starts
    // from the host.
    EXPECT_EQ(page.pictures[0].url, "http://h/dir/p1.png");
    EXPECT_EQ(page.pictures[0].link, "http://h/dir/pic.html");
    // Spaces at the ends are dropped and runs inside shrink to one.
    EXPECT_EQ(page.pictures[0].alt, "First one");
    EXPECT_EQ(page.pictures[0].width, 40);
    EXPECT_EQ(page.pictures[0].height, 20);
    EXPECT_EQ(page.pictures[1].url, "http://h/p2.jpg");
    EXPECT_EQ(page.pictures[1].link, "");
    EXPECT_EQ(page.pictures[1].width, 0) << "a percentage is not a size";
    EXPECT_EQ(page.pictures[2].link, "http://h/dir/both.html");
    // A link with neither text nor picture shows its own URL, so that it is still visible.
    EXPECT_EQ(page.links[3].text, "http://h/dir/empty.html");
    // A link made only of pictures shows as its pictures; one with text shows both.
    struct Expected {
        Kind kind;
        size_t index;
    } expected[] = {{Kind::Link, 0}, {Kind::Picture, 0}, {Kind::Picture, 1},
                    {Kind::Link, 2}, {Kind::Picture, 2}, {Kind::Link, 3}};
    // Four links and three pictures give six blocks, because link 1 holds only a picture and gets
    // no block of its own. The check must stop the test on a mismatch, since the loop indexes
    // `expected` by the page's blocks.
    ASSERT_EQ(page.blocks.size(), std::size(expected));
    for (size_t i = 0; i < page.blocks.size(); ++i) {
        EXPECT_EQ(page.blocks[i].kind, expected[i].kind) << i;
        EXPECT_EQ(page.blocks[i].index, expected[i].index) << i;
    }
}

TEST(WebPage, KeepsAtMostSoManyLinksAndPictures) {
    WebPage page = WebPage::parse(repeat("<img src=p.png><a href=x>x</a>", 2000), "http://h/");
    EXPECT_EQ(page.pictures.size(), WebPage::kMaxPictures);
    EXPECT_EQ(page.links.size(), WebPage::kMaxLinks);
    // Each pair gives one picture block and one link block, and items past a limit must not leave
    // a block behind.
    EXPECT_EQ(page.blocks.size(), WebPage::kMaxPictures + WebPage::kMaxLinks);
}

TEST(WebPage, DeepNestingIsReadUpToTheLimit) {
    // Far deeper than the parser handles quickly; and the text of a link
    // nested that deep is read without recursion.
    for (std::string_view open :
         {"<div>", "<b>", "<b><i>x</b>", "<a href=x><span>", "<li><dd>", "<optgroup>"}) {
        // The first link stands before the deep part and the last one after it, so a cut at the
        // limit keeps the one and loses the other.
        std::string html = "<title>Deep</title><a href=\"/first\">First</a>" +
                           repeat(open, 200000) + "<a href=\"/last\">Last</a>";
        WebPage page = WebPage::parse(html, "http://h/");
        EXPECT_TRUE(page.truncated) << open;
        EXPECT_EQ(page.title, "Deep") << open;
        ASSERT_FALSE(page.links.empty()) << open;
        EXPECT_EQ(page.links[0].url, "http://h/first") << open;
        // Looks at the last link and not at the number of links, because the "<a href=x><span>"
        // case adds links of its own.
        EXPECT_NE(page.links.back().url, "http://h/last") << open;
    }
    // A hundred levels, all closed again, stay within the limit, so the page must not be marked as
    // cut.
    WebPage shallow = WebPage::parse(
        repeat("<div>", 100) + "<a href=/x>X</a>" + repeat("</div>", 100), "http://h/");
    EXPECT_FALSE(shallow.truncated);
    EXPECT_EQ(shallow.links.size(), 1u);
}

TEST(PictureSize, ReadsTheHeadersOfPngAndJpeg) {
    struct Case {
        std::string bytes;
        bool known;
        int width, height;
    } cases[] = {
        {encodedPicture(37, 11), true, 37, 11},
        {encodedPicture(37, 11, true), true, 37, 11},
        {encodedPicture(37, 11).substr(0, 20), false, 0, 0},
        {encodedPicture(37, 11, true).substr(0, 30), false, 0, 0},
        {"GIF89a....", false, 0, 0},
        {"", false, 0, 0},
    };
    // The shortened inputs end too early: a PNG holds its width and height in bytes 16 to 23, so
    // 20 bytes cut the height off, and a JPEG gives its size in a later segment than the first 30
    // bytes reach.
    for (const auto& c : cases) {
        int w = 0, h = 0;
        bool known =
            readImageSize(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), w, h);
        EXPECT_EQ(known, c.known) << c.bytes.size();
        // The size is compared only when one was found; for the other cases just the refusal
        // counts.
        if (c.known) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
    }
}

TEST(WebPage, LongTextsAreCutAtACharacter) {
    // A row wraps its text on the frame-loop thread, at a cost that grows
    // faster than its length: what a page gives is cut, whole characters only.
    struct Case {
        std::string html;
        std::string_view unit;      // what the shown text repeats
        std::string_view lead = {}; // what it starts with
    } cases[] = {
        {"<a href=x>" + repeat("chestnut ", 200000) + "</a>", "chestnut "},
        {"<a href=x>" + repeat("栗子", 100000) + "</a>", "栗子"},
        {"<a href=x>" + repeat("<b>栗</b> \n", 100000) + "</a>", "栗 "},
        {"<a href=\"/" + repeat("x", 1 << 20) + "\"></a>", "x", "http://h/"}, // shown as its URL
        {"<title>" + repeat("题", 100000) + "</title><a href=x>" + repeat("题", 100000) + "</a>",
         "题"},
    };
    for (const auto& c : cases) {
        WebPage page = WebPage::parse(c.html, "http://h/");
        ASSERT_EQ(page.links.size(), 1u) << c.unit;
        const std::string& text = page.links[0].text;
        EXPECT_LE(text.size(), WebPage::kMaxTextBytes) << c.unit;
        EXPECT_GT(text.size(), WebPage::kMaxTextBytes / 2) << c.unit;
        ASSERT_TRUE(text.ends_with("\u2026")) << c.unit;
        // Everything before the ellipsis is the page's text, up to a whole character.
        std::string body = text.substr(0, text.size() - 3);
        while (!body.empty() && body.back() == ' ')
            body.pop_back();
        std::string expected =
            std::string(c.lead) + repeat(c.unit, 1 + static_cast<int>(body.size() / c.unit.size()));
        EXPECT_TRUE(expected.starts_with(body)) << c.unit;
        auto continues = [](char byte) {
            return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
        };
        EXPECT_FALSE(continues(expected[body.size()])) << "cut inside a character: " << c.unit;
    }
    WebPage titled = WebPage::parse(cases[4].html, "http://h/");
    EXPECT_LE(titled.title.size(), WebPage::kMaxTextBytes);
    // A text that fits is kept whole.
    WebPage short_ = WebPage::parse("<a href=x>" + repeat("栗", 100) + "</a>", "http://h/");
    EXPECT_EQ(short_.links[0].text, repeat("栗", 100));
}

// Text outside links shows in page order between the links and pictures:
// each heading, paragraph, item or cell a block of its own; what a reader
// never sees (scripts, styles, the head) and a link's own text are not.
TEST(WebPage, TextOutsideLinksIsKeptAsBlocksInPageOrder) {
    WebPage page = WebPage::parse(R"(<html><head><title>T</title><style>p{}</style>
        <script>var x = "<p>no</p>";</script></head><body>
        <h1> Credits </h1><p>Made  for the game, <b>all</b> of it.</p>
        <h2>Fonts</h2><ul><li><a href="f.html">A font</a></li><li>Plain item</li></ul>
        <table><tr><td>Cell</td><td><img src="p.png"></td></tr></table>
        <p>Before <a href="x.html">the link</a> after</p>
        <div>Thanks!<br>Bye</div></body></html>)",
                                  "http://h/");
    struct Expected {
        Kind kind;
        std::string text; // a link's or a text's
        int level = 0;
    } expected[] = {
        {Kind::Text, "Credits", 1}, {Kind::Text, "Made for the game, all of it."},
        {Kind::Text, "Fonts", 2},   {Kind::Link, "A font"},
        {Kind::Text, "Plain item"}, {Kind::Text, "Cell"},
        {Kind::Picture, ""},        {Kind::Text, "Before"},
        {Kind::Link, "the link"},   {Kind::Text, "after"},
        {Kind::Text, "Thanks!"},    {Kind::Text, "Bye"},
    };
    ASSERT_EQ(page.blocks.size(), std::size(expected));
    for (size_t i = 0; i < page.blocks.size(); ++i) {
        const WebPage::Block& block = page.blocks[i];
        EXPECT_EQ(block.kind, expected[i].kind) << i;
        if (block.kind == Kind::Text) {
            EXPECT_EQ(page.texts[block.index].text, expected[i].text) << i;
            EXPECT_EQ(page.texts[block.index].level, expected[i].level) << i;
        } else if (block.kind == Kind::Link) {
            EXPECT_EQ(page.links[block.index].text, expected[i].text) << i;
        }
    }
    // As many as a page keeps, each cut as a link's text is.
    WebPage many = WebPage::parse(repeat("<p>" + repeat("栗", 1000) + "</p>", 1200), "http://h/");
    EXPECT_EQ(many.texts.size(), WebPage::kMaxTexts);
    for (const auto& text : many.texts)
        EXPECT_LE(text.text.size(), WebPage::kMaxTextBytes);
}
