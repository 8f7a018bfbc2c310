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
    ASSERT_EQ(page.pictures.size(), 3u);
    EXPECT_EQ(page.pictures[0].url, "http://h/dir/p1.png");
    EXPECT_EQ(page.pictures[0].link, "http://h/dir/pic.html");
    EXPECT_EQ(page.pictures[0].alt, "First one");
    EXPECT_EQ(page.pictures[0].width, 40);
    EXPECT_EQ(page.pictures[0].height, 20);
    EXPECT_EQ(page.pictures[1].url, "http://h/p2.jpg");
    EXPECT_EQ(page.pictures[1].link, "");
    EXPECT_EQ(page.pictures[1].width, 0) << "a percentage is not a size";
    EXPECT_EQ(page.pictures[2].link, "http://h/dir/both.html");
    EXPECT_EQ(page.links[3].text, "http://h/dir/empty.html");
    // A link made only of pictures shows as its pictures; one with text shows both.
    struct Expected {
        Kind kind;
        size_t index;
    } expected[] = {{Kind::Link, 0}, {Kind::Picture, 0}, {Kind::Picture, 1},
                    {Kind::Link, 2}, {Kind::Picture, 2}, {Kind::Link, 3}};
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
    EXPECT_EQ(page.blocks.size(), WebPage::kMaxPictures + WebPage::kMaxLinks);
}

TEST(WebPage, DeepNestingIsReadUpToTheLimit) {
    // Far deeper than the parser handles quickly; and the text of a link
    // nested that deep is read without recursion.
    for (std::string_view open :
         {"<div>", "<b>", "<b><i>x</b>", "<a href=x><span>", "<li><dd>", "<optgroup>"}) {
        std::string html = "<title>Deep</title><a href=\"/first\">First</a>" +
                           repeat(open, 200000) + "<a href=\"/last\">Last</a>";
        WebPage page = WebPage::parse(html, "http://h/");
        EXPECT_TRUE(page.truncated) << open;
        EXPECT_EQ(page.title, "Deep") << open;
        ASSERT_FALSE(page.links.empty()) << open;
        EXPECT_EQ(page.links[0].url, "http://h/first") << open;
        EXPECT_NE(page.links.back().url, "http://h/last") << open;
    }
    WebPage shallow = WebPage::parse(
        repeat("<div>", 100) + "<a href=/x>X</a>" + repeat("</div>", 100), "http://h/");
    EXPECT_FALSE(shallow.truncated);
    EXPECT_EQ(shallow.links.size(), 1u);
}

TEST(WebPage, NestingScanCountsWhatStaysOpen) {
    struct Case {
        std::string html;
        bool cut; // at a limit of 3 open elements
    } cases[] = {
        {"<div><div><div></div></div></div><div><div><div>", false},
        {"<div><div><div><div>", true},
        {"<div><div><div><br><img src=x><p>a<p>b<option>c<hr/>", false}, // void or self-ending
        // List items count; a new item closes the open one of its kind, and an
        // end tag the item left open above the element it names.
        {"<ul><li>a<li>b<li>c</ul><ul><li>d</ul><dl><dt>e<dd>f<dt>g</dl>", false},
        {"<div><ul><li>a<li>b</ul></div><div><div><div>", false},
        {"<li><dd><li>", false},
        {"<li><dd><li><dd>", true}, // neither item closes the other kind
        {"<dd><li><dt>", false},
        {"<ul><li><div><li>", true},           // the item under the div stays counted
        {"<ul><li><li></ol><div><div>", true}, // an end tag naming no open list
        {"<optgroup><optgroup><optgroup><optgroup>", true},
        {"<ruby>a<rt>b</ruby><ruby>c<rp>(</rp><rt>d</ruby><div><div><div>", false},
        {"<rt><rt><rt><rt>", true}, // outside a ruby one nests in another
        {"<div><div><!-- <div><div> --><script>'<div><div>'</script>", false},
        {"<div><div><div><div/>", true}, // "/>" does not close a div
        {"<div><div><div title='<div>' data-x=\"<div>\">", false},
        {"<div><div><div a\"><div>...<div a\">", true}, // a quote in a name opens nothing
        {"<div><div><!--><div><div>-->", true},         // "<!-->" is a whole comment
        {"<div><div></ a='>'<div><div>", true}, // "</" and no letter: a comment to the first '>'
        {"<div><div></><div><? x='>'<div>", true},
        {"<DIV><Div><div></DIV></dIv></div><div>", false},
        {"<div><div><textarea></div><div><div></textarea>", false},
        {"<div><div><plaintext><div><div><div>", false}, // all text from there
        // A select or a frameset ignores text-only elements: what follows is markup.
        {"<select><style><li><dd></style>", true},
        {"<select><plaintext><li><dd>", true},
        {"<frameset><noframes><frameset><frameset></noframes>", true},
        {"<select></select><style><li><dd><li></style>", false},
        {"<div></x><div></x><div></x><div>", true},   // ignored end tags close nothing
        {"<div><span></div><div><span></div>", true}, // nor do end tags out of order
        // Drawings: their own rules, and ways back into HTML.
        {"<svg><path/><path/><path/><path/></svg><div><div>", false},
        {"<svg><tr><tr><tr>", true},          // no HTML element rules in a drawing
        {"<svg><style><g><g>", true},         // nor text-only elements
        {"<svg><p><div/><div/><div/>", true}, // back in HTML, "/>" opens
        {"<svg><desc><div/><div/>", true},
        {"<svg><desc><input><input>", true},
        {"<svg><font><td><td>", true}, // a plain font stays in the drawing
        // In a drawing an end tag closes what lies above the element it names.
        {"<svg><g><g></svg><div><div><div>", false},
        {"<svg><g></svg><section/><section/><section/><section/>", true},
        {"<div><svg><g></div><div><div>", false},
        // A CDATA section (or, outside a drawing, markup): its tags count, none closes.
        {"<svg><g><![CDATA[></g>]]><g><g>", true},
        {"<svg><![CDATA[<div>]]><td><td><td>", true},
        {"<svg><![CDATA[ x > y ]]></svg><div><div><div>", false},
        {"<svg><font SIZE=2><td><td><td>", false},
        {"<svg><font color=red face=x><option><option><p><p>", false},
    };
    for (const auto& c : cases) {
        size_t length = nestingLimitedLength(c.html, 3);
        EXPECT_EQ(length < c.html.size(), c.cut) << c.html;
    }
    EXPECT_EQ(nestingLimitedLength("<a><b><c><d>", 3), 9u) << "cut before the fourth";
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
    for (const auto& c : cases) {
        int w = 0, h = 0;
        bool known =
            readImageSize(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), w, h);
        EXPECT_EQ(known, c.known) << c.bytes.size();
        if (c.known) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
    }
}
