#pragma once

#include <cstddef>
#include <string>

struct GumboInternalNode;

namespace engine {

/// A parsed page written out again as clean HTML for the page layout: a
/// doctype, escaped text and attributes, void elements without end tags, so
/// that reading it again costs the parser next to no errors. Only what the
/// layout draws is kept: no scripts, forms, frames, SVG or comments; only
/// the attributes of text, links, pictures and tables; link and picture URLs
/// resolved. Bounded whatever the page: the caps below leave out the rest.
class PageMarkup {
public:
    /// Elements written, at most; later ones are left out with their content.
    static constexpr size_t kMaxElements = 6000;
    /// Bytes of text (and of style sheets) written, at most.
    static constexpr size_t kMaxTextBytes = 256 * 1024;

    /// Writes the page under `root` (its document node), links and
    /// pictures capped as WebPage caps them, URLs resolved against `base`.
    static std::string write(const GumboInternalNode* root, const std::string& base);

    /// A page of plain paragraphs, escaped: each line of `text` one.
    static std::string plain(const std::string& text);

    /// Where the body's content starts in markup written here (after the
    /// body's start tag); npos when there is none.
    static size_t bodyStart(const std::string& markup);

    /// `s` with &, <, > and " escaped.
    static std::string escape(const std::string& s);
};

} // namespace engine
