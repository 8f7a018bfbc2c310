// A page as the layout gets it: written out again clean, without what the
// layout must not see, and read again by the parser at next to no errors.
#include "engine/web/PageMarkup.h"

#include "engine/web/WebPage.h"

#include <gtest/gtest.h>
#include <gumbo.h>

using namespace engine;

namespace {

// Parse errors of `html` with the parser's default options (as the layout
// library parses).
unsigned errorsOf(const std::string& html) {
    GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    unsigned n = out->errors.length;
    gumbo_destroy_output(&kGumboDefaultOptions, out);
    return n;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

} // namespace

TEST(PageMarkup, KeepsWhatTheLayoutDrawsAndNothingElse) {
    const std::string markup =
        WebPage::parse(R"html(<html><head><title>T</title><style>p { color: red }</style>
        <script>alert(1)</script><link rel=stylesheet href=x.css></head>
        <body onload="evil()"><p class=a onclick="evil()" style="margin: 0">Tom &amp; "Jerry" &lt;3</p>
        <a href="../x.html" target=_blank>link</a><img src="p.png" onerror="evil()">
        <svg><title><style><!--</style></title></svg><form><input value=v></form>
        <unknown-tag>kept words</unknown-tag><iframe src="f.html">frame</iframe></body></html>)html",
                       "http://h/dir/page.html")
            .markup;
    for (const char* kept :
         {"<style>p { color: red }</style>", "class=\"a\"", "style=\"margin: 0\"",
          "Tom &amp; &quot;Jerry&quot; &lt;3", "href=\"http://h/x.html\"",
          "src=\"http://h/dir/p.png\"", "kept words"})
        EXPECT_NE(markup.find(kept), std::string::npos) << kept << " in " << markup;
    for (const char* left : {"script", "alert", "onload", "onclick", "onerror", "evil", "x.css",
                             "target", "<svg", "<!--", "<input", "iframe", "frame<", "unknown-tag"})
        EXPECT_EQ(markup.find(left), std::string::npos) << left << " in " << markup;
    EXPECT_EQ(errorsOf(markup), 0u);
}

// Broken pages are written out whole-formed: whatever the page's own errors,
// the markup costs the layout's parser next to none, and stays within its
// caps however much the page holds.
TEST(PageMarkup, BrokenOrHugePagesWriteCleanBoundedMarkup) {
    struct Case {
        const char* what;
        std::string html;
    } cases[] = {
        {"stray end tags", repeat("</div></span></p>x", 5000)},
        {"misnested formatting", repeat("<b><i>a</b></i>", 3000)},
        {"tables with text in odd places", repeat("<table>x<tr>y<td>z</table>", 2000)},
        {"unclosed everything", repeat("<p><li><dd><option>", 2000)},
        {"many elements", repeat("<span>w</span>", 20000)},
        {"much text", std::string(1 << 20, 'a')},
    };
    for (const auto& c : cases) {
        WebPage page = WebPage::parse(c.html, "http://h/");
        EXPECT_LT(errorsOf(page.markup), WebPage::kMaxMarkupErrors) << c.what;
        EXPECT_LE(page.markup.size(), 64 * PageMarkup::kMaxElements + PageMarkup::kMaxTextBytes)
            << c.what;
    }
}
