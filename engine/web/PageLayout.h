#pragma once

#include "engine/base/Geometry.h"
#include "engine/text/TextRasterizer.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

/// A page laid out for a width: what to draw, in drawing order, and where
/// its links are. Coordinates are design units from the page's top-left
/// corner, y downward. Made on a loader thread (layout() is safe on any
/// thread); the web view turns it into nodes.
struct PageLayout {
    struct Item {
        enum class Kind { Box, Text, Picture } kind = Kind::Box;
        Rect rect;
        Color4B colour;   // of a box or a text
        std::string text; // of a text: one line's run in one style
        float fontSize = 0;
        bool bold = false;
        std::string url; // of a picture: the page picture's URL
        int link = -1;   // links index of the text or picture; -1: none
    };
    struct Link {
        std::string url;
        std::string text;        // its words, white space collapsed
        std::vector<Rect> areas; // what a tap on it may hit
    };

    std::vector<Item> items;
    std::vector<Link> links;
    /// The page's own background (of its root or body), when it gives one.
    bool hasBackground = false;
    Color4B background;
    float height = 0;
    /// The page would have cost more than kMaxLayoutWork and shows its
    /// words as one paragraph instead.
    bool simplified = false;

    /// Work a page's layout may take, in elements laid out: table cells,
    /// floats, inline blocks and positioned boxes lay their content out two
    /// or three times each, so nesting them multiplies it (16 tables in one
    /// another take seconds, 20 a minute), and an element deep in boxes
    /// costs more to lay out than one near the top. About a tenth of a
    /// second.
    static constexpr double kMaxLayoutWork = 2e6;

    /// How a page is laid out.
    struct Options {
        float width = 320;
        /// Font size of text the page does not size, in design units.
        float fontSize = 16;
        /// Pictures wider than where they stand are shown at its width.
        bool fitPictures = false;
        /// Natural sizes of the pictures that have arrived, by URL (design
        /// units); pictures not in it take the size the page gives them, or none.
        std::map<std::string, Size> pictureSizes;
        /// Text measures (nullptr: estimated from the font size).
        TextRasterizer* text = nullptr;
        float pixelScale = 2;
        /// A first paragraph holding this, bold (the page's title), if any.
        std::string title;
    };

    /// Lays out `markup` (PageMarkup's clean HTML). Text breaks into lines
    /// by LineBreaker's rules.
    static PageLayout layout(const std::string& markup, const Options& options);
};

} // namespace engine
