#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What the web view shows of a page: its title, its links and its
/// pictures, the last two in the order of the page.
struct WebPage {
    struct Link {
        std::string url; // absolute
        std::string text;
    };
    struct Picture {
        std::string url;  // absolute
        std::string link; // absolute target of the enclosing link; empty when none
        std::string alt;
        /// Size asked for by the page in design units (its width and height
        /// attributes); 0 when not given.
        float width = 0, height = 0;
    };
    /// Text outside links: a paragraph, a list item, a cell or a heading,
    /// white space collapsed.
    struct Text {
        std::string text;
        int level = 0; // 1 to 6 for a heading, 0 otherwise
    };
    /// One thing shown, in page order: links[index], pictures[index] or
    /// texts[index]. A link whose only content is pictures shows as its
    /// pictures.
    struct Block {
        enum class Kind { Link, Picture, Text };
        Kind kind;
        size_t index;
    };

    std::string title;
    std::vector<Link> links;
    std::vector<Picture> pictures;
    std::vector<Text> texts;
    std::vector<Block> blocks;
    /// The page as the layout reads it (PageMarkup): clean HTML that the
    /// layout's own parse reads with few errors at most.
    std::string markup;
    /// The page nested deeper than kMaxNesting and was read only up to there
    /// (the web view then fails the load).
    bool truncated = false;

    /// Links, pictures and texts kept of one page; later ones are left out
    /// (the layout shows later links as plain text, later pictures not).
    static constexpr size_t kMaxLinks = 1000;
    static constexpr size_t kMaxPictures = 32;
    static constexpr size_t kMaxTexts = 1000;
    /// Open elements a page may nest; the parser slows down sharply on deeper
    /// nesting, so the rest of such a page is not read.
    static constexpr int kMaxNesting = 256;

    /// Bytes of a link's, a text's or a title's words kept here (cut at a
    /// character's boundary); the rest of a longer one is left out. The
    /// layout reads the page's own words (PageMarkup caps those).
    static constexpr size_t kMaxTextBytes = 512;

    /// `text` as the page's words are kept: white space collapsed, cut as
    /// page texts are.
    static std::string rowText(std::string_view text);

    /// Parse errors the written-out markup may still cause before it is
    /// given up for plain paragraphs of the page's texts: the layout's
    /// parser keeps each error with a copy of its open elements.
    static constexpr unsigned kMaxMarkupErrors = 64;

    /// What one parse cost (the fuzz oracle reads it).
    struct ParseCost {
        size_t peakParserBytes = 0; // the most the HTML parser held at once
    };

    /// Parses HTML (a standards-following parser: any input gives a page).
    /// Link and picture URLs are resolved against `baseUrl`. Safe on any
    /// thread; its memory and time grow with the input, not its nesting or
    /// its errors (the parser keeps none).
    static WebPage parse(std::string_view html, const std::string& baseUrl,
                         ParseCost* cost = nullptr);
};

/// `reference` resolved against the absolute http, https or file URL `base`;
/// empty when it cannot be. A reference with a scheme of its own is returned
/// as it stands.
std::string resolveUrl(const std::string& base, std::string_view reference);

/// True for http:// and https:// URLs.
bool isWebUrl(std::string_view url);

} // namespace engine
