#include "engine/web/NestingScan.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

TEST(NestingScan, CountsWhatStaysOpen) {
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
        {"<li><b><dd></b><li>", true},         // nor the end of a phrasing element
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
        {"<div><b><svg><g></div><section/><section/><section/><section/>", true},
        {"<span><div><svg></span><div>", true}, // past a div "</span>" closes nothing
        {"<div><svg><desc></div><div>", true},  // nor past a desc
        // A CDATA section (or, outside a drawing, markup): its tags count, none closes.
        {"<svg><g><![CDATA[></g>]]><g><g>", true},
        {"<svg><![CDATA[<div>]]><td><td><td>", true},
        {"<svg><![CDATA[ x > y ]]></svg><div><div><div>", false},
        {"<svg><font SIZE=2><td><td><td>", false},
        {"<svg><font color=red face=x><option><option><p><p>", false},
        // A text-only element in a drawing's title is text if the parser reads
        // HTML there and markup if not, where a comment hides its end tag.
        {"<svg><title><style><!--</style><div><div>", true},
        {"<svg><desc><textarea><!--</textarea>--><i><i>", true},
        {"<math><mi><style><div></style>", true},
        {"<svg><title><style><!--</style></title></svg><div>", true}, // stays counted
    };
    for (const auto& c : cases) {
        size_t length = nestingLimitedLength(c.html, 3);
        EXPECT_EQ(length < c.html.size(), c.cut) << c.html;
    }
    EXPECT_EQ(nestingLimitedLength("<a><b><c><d>", 3), 9u) << "cut before the fourth";
}
