#include "engine/web/NestingScan.h"

#include "engine/web/UrlPrefix.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace engine {
namespace {

// Elements that never stay open, and elements that cannot nest in HTML
// content without a counted element between them (a new p closes the open
// one unless a counted boundary such as a button stands between; the parts of
// a table stay a few deep within its counted table), so the scan leaves both
// uncounted. Inside a drawing (svg, math) every element counts.
constexpr std::array<std::string_view, 19> kVoid = {
    "area", "base",  "basefont", "bgsound", "br",   "col",   "embed",  "frame", "hr", "image",
    "img",  "input", "keygen",   "link",    "meta", "param", "source", "track", "wbr"};
constexpr std::array<std::string_view, 13> kOptionalEnd = {
    "p",     "option",   "tr",      "td",   "th",   "tbody", "thead",
    "tfoot", "colgroup", "caption", "html", "head", "body"};
// List items count: an li closes an open li only when nothing special stands
// between them, and a dd or dt is special, so "<li><dd><li><dd>" nests
// without end. A new item closes the innermost counted one of its kind, and
// the end tag of a block closes an item left open directly above it (as the
// end of a ruby closes its text); the end of a phrasing element does not.
// An optgroup counts too: outside a select one nests in another.
bool isListItem(std::string_view name) {
    return name == "li" || name == "dd" || name == "dt";
}
// Blocks (and items) whose end tag closes the items left open in them.
constexpr std::array<std::string_view, 29> kClosesItems = {
    "address", "article", "aside", "blockquote", "button",     "center", "details", "dialog",
    "dir",     "div",     "dl",    "fieldset",   "figcaption", "figure", "footer",  "header",
    "hgroup",  "listing", "main",  "menu",       "nav",        "ol",     "pre",     "section",
    "summary", "ul",      "li",    "dd",         "dt"};
bool closesItem(std::string_view item, std::string_view open) {
    return item == "li" ? open == "li" : open == "dd" || open == "dt";
}
// In a drawing, these end it: the parser goes back to HTML.
constexpr std::array<std::string_view, 44> kLeavesDrawing = {
    "b",      "big",  "blockquote", "body",  "br",   "center", "code",    "dd",   "div",
    "dl",     "dt",   "em",         "embed", "h1",   "h2",     "h3",      "h4",   "h5",
    "h6",     "head", "hr",         "i",     "img",  "li",     "listing", "menu", "meta",
    "nobr",   "ol",   "p",          "pre",   "ruby", "s",      "small",   "span", "strong",
    "strike", "sub",  "sup",        "table", "tt",   "u",      "ul",      "var"};
// Neither special nor a boundary of any scope: an end tag of an element
// they are in closes them.
constexpr std::array<std::string_view, 15> kPhrasing = {"a",    "b",      "big",    "code", "em",
                                                        "font", "i",      "nobr",   "s",    "small",
                                                        "span", "strike", "strong", "tt",   "u"};
// In a drawing, their content may be read as HTML.
constexpr std::array<std::string_view, 9> kHtmlInsideDrawing = {
    "foreignobject", "desc", "title", "mi", "mo", "mn", "ms", "mtext", "annotation-xml"};
// Their content is text up to their end tag.
constexpr std::array<std::string_view, 8> kRawText = {"script", "style",  "textarea", "title",
                                                      "xmp",    "iframe", "noembed",  "noframes"};

template <size_t N> bool among(const std::array<std::string_view, N>& names, std::string_view n) {
    return std::find(names.begin(), names.end(), n) != names.end();
}

// Whether the end tag `end` closes `item`, left open directly above it.
bool closesLeftOpen(std::string_view end, std::string_view item) {
    if (isListItem(item)) return among(kClosesItems, end);
    bool rubyText = item == "rt" || item == "rp" || item == "rb" || item == "rtc";
    return rubyText && (end == "ruby" || end == "rtc");
}

// Skips a tag's attributes the way the HTML tokenizer reads them (a quote
// opens a value only after '='); returns the index after its '>', tells
// whether the tag ended in "/>" and hands each attribute's name to `onName`.
template <typename OnName>
size_t skipTag(std::string_view s, size_t i, bool& selfClosing, OnName onName) {
    selfClosing = false;
    while (i < s.size()) {
        char c = s[i];
        if (c == '>') return i + 1;
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '>') {
            selfClosing = true;
            return i + 2;
        }
        if (isHtmlSpace(c) || c == '/') {
            ++i;
            continue;
        }
        // Attribute name: a quote here is part of the name.
        size_t start = i++; // the first character may be '='
        while (i < s.size() && !isHtmlSpace(s[i]) && s[i] != '/' && s[i] != '>' && s[i] != '=')
            ++i;
        onName(s.substr(start, i - start));
        while (i < s.size() && isHtmlSpace(s[i]))
            ++i;
        if (i >= s.size() || s[i] != '=') continue;
        ++i;
        while (i < s.size() && isHtmlSpace(s[i]))
            ++i;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            size_t close = s.find(s[i], i + 1);
            i = close == std::string_view::npos ? s.size() : close + 1;
        } else {
            while (i < s.size() && !isHtmlSpace(s[i]) && s[i] != '>')
                ++i;
        }
    }
    return s.size();
}

// A letter starts a tag's name.
bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

std::string lowerName(std::string_view s, size_t& i) {
    std::string name;
    while (i < s.size() && !isHtmlSpace(s[i]) && s[i] != '/' && s[i] != '>')
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(s[i++])));
    return name;
}

// Where the text of a raw-text element ends: its first end tag (the parser
// may end it later, never earlier, so the scan never counts too few).
size_t rawTextEnd(std::string_view s, size_t i, std::string_view name) {
    for (;;) {
        size_t lt = s.find("</", i);
        if (lt == std::string_view::npos) return s.size();
        size_t after = lt + 2 + name.size();
        if (startsWithNoCase(s.substr(lt + 2), name) &&
            (after >= s.size() || isHtmlSpace(s[after]) || s[after] == '/' || s[after] == '>'))
            return lt;
        i = lt + 2;
    }
}

// The elements a page holds open at once, counted from its tags as the HTML
// parser's tree builder would open and close them, never fewer: where the
// scan cannot tell what the parser does, it counts the element open.
class NestingScan {
public:
    enum class Next { Markup, RawText, UnsureText, AllText, TooDeep };

    // A start tag read as markup (`styledFont`: a font that sets a colour,
    // face or size); what the text after it is.
    Next startTag(std::string name, bool selfClosing, bool styledFont, int maxDepth) {
        if (reading() == Content::Drawing && (among(kLeavesDrawing, name) || styledFont))
            for (auto it = open_.rbegin(); it != open_.rend() && it->content == Content::Drawing;
                 ++it) {
                it->content = Content::Html; // still counted, read as HTML now
                it->foreign = false;
            }
        Content mode = reading();
        if (mode == Content::Html) {
            if (name == "plaintext" && !ignoringText()) return Next::AllText;
            // "<x/>" opens x all the same in HTML: it counts as open.
            if (among(kVoid, name) || among(kOptionalEnd, name)) return Next::Markup;
            if (isListItem(name) && !open_.empty() && closesItem(name, open_.back().name))
                open_.pop_back();
        }
        if (mode == Content::Drawing && selfClosing) return Next::Markup;
        if (static_cast<int>(open_.size()) >= maxDepth) return Next::TooDeep;
        Content inner = mode;
        bool drawing = name == "svg" || name == "math";
        if (drawing)
            inner = Content::Drawing;
        else if (mode == Content::Drawing && among(kHtmlInsideDrawing, name))
            inner = Content::Unsure;
        bool raw = among(kRawText, name) && !ignoringText();
        if (raw && mode == Content::Unsure) {
            // Text up to its end tag if the parser reads HTML here (a style
            // in a drawing's title), markup if not, where a comment may hide
            // that end tag: its tags count, and it stays counted open.
            open_.push_back({std::move(name), Content::Unsure, false, true});
            return Next::UnsureText;
        }
        open_.push_back({std::move(name), inner, drawing || mode == Content::Drawing});
        return raw && mode == Content::Html ? Next::RawText : Next::Markup;
    }

    // A start tag in text that is a CDATA section if the parser is in a
    // drawing, and markup if not: it counts, holding anything.
    bool unsureStart(std::string name, int maxDepth) {
        if (static_cast<int>(open_.size()) >= maxDepth) return false;
        open_.push_back({std::move(name), Content::Unsure, false, false});
        return true;
    }

    void endTag(const std::string& name) {
        size_t k = open_.size();
        if (k > 0 && open_.back().foreign) {
            // In a drawing an end tag closes the nearest element it names
            // among the drawing's, or else the HTML element holding the
            // drawing, through phrasing elements that are no boundary, unless
            // the drawing holds a boundary of its own (a desc, say).
            size_t j = k;
            bool boundary = false;
            while (j > 0 && open_[j - 1].foreign && open_[j - 1].name != name) {
                boundary = boundary || among(kHtmlInsideDrawing, open_[j - 1].name);
                --j;
            }
            if (j > 0 && open_[j - 1].foreign) {
                open_.resize(j - 1);
                return;
            }
            while (!boundary && j > 0 && open_[j - 1].name != name &&
                   among(kPhrasing, open_[j - 1].name))
                --j;
            if (!boundary && j > 0 && open_[j - 1].name == name) open_.resize(j - 1);
            return;
        }
        if (k >= 2 && closesLeftOpen(name, open_.back().name) && open_[k - 2].name == name &&
            !open_[k - 2].held)
            open_.pop_back();
        if (!open_.empty() && open_.back().name == name && !open_.back().held) open_.pop_back();
    }

    const std::string& innermost() const { return open_.back().name; }

private:
    // How the parser reads what an open element holds. Where it is not sure
    // which, the scan counts every element.
    enum class Content { Html, Drawing, Unsure };
    struct Open {
        std::string name;
        Content content;
        bool foreign;      // an element of a drawing: end tags follow the drawing's rules
        bool held = false; // no end tag closes it: the parser may not have seen one
    };

    Content reading() const { return open_.empty() ? Content::Html : open_.back().content; }
    // In a select or a frameset the parser ignores most start tags, those of
    // text-only elements too; the scan then reads what follows as markup.
    bool ignoringText() const {
        return std::any_of(open_.begin(), open_.end(), [](const Open& o) {
            return o.name == "select" || o.name == "frameset";
        });
    }

    // Innermost last. Outside a drawing an end tag closes only the innermost
    // one, and only when it names it (or names the one under a list item left
    // open): the parser may ignore other end tags, and the count must never
    // fall below the parser's depth.
    std::vector<Open> open_;
};

} // namespace

size_t nestingLimitedLength(std::string_view s, int maxDepth) {
    NestingScan scan;
    // Up to here the text may be a CDATA section or markup (see NestingScan).
    size_t unsureUntil = 0;
    size_t i = 0;
    while (true) {
        size_t lt = s.find('<', i);
        if (lt == std::string_view::npos || lt + 1 >= s.size()) return s.size();
        char next = s[lt + 1];
        bool selfClosing = false;
        if (lt < unsureUntil) {
            // Start tags count, cut at the section's end; nothing closes.
            i = lt + 1;
            if (!isLetter(next)) continue;
            size_t n = lt + 1;
            std::string name = lowerName(s.substr(0, unsureUntil), n);
            i = skipTag(s.substr(0, unsureUntil), n, selfClosing, [](std::string_view) {});
            if (!scan.unsureStart(std::move(name), maxDepth)) return lt;
        } else if (s.substr(lt, 9) == "<![CDATA[") {
            size_t end = s.find("]]>", lt + 9);
            unsureUntil = end == std::string_view::npos ? s.size() : end + 3;
            i = lt + 9;
        } else if (s.substr(lt, 4) == "<!--") {
            // A comment ends at the first "-->" ("<!-->" included) or "--!>".
            size_t end = std::min(s.find("-->", lt + 2), s.find("--!>", lt + 4));
            if (end == std::string_view::npos) return s.size();
            i = s.find('>', end) + 1;
        } else if (next == '!' || next == '?' ||
                   (next == '/' && (lt + 2 >= s.size() || !isLetter(s[lt + 2])))) {
            // Up to the first '>', quotes or not: a bogus comment ("</>" too).
            size_t end = s.find('>', lt);
            if (end == std::string_view::npos) return s.size();
            i = end + 1;
        } else if (next == '/') {
            size_t n = lt + 2;
            scan.endTag(lowerName(s, n));
            i = skipTag(s, n, selfClosing, [](std::string_view) {});
        } else if (isLetter(next)) {
            size_t n = lt + 1;
            std::string name = lowerName(s, n);
            // A font leaves a drawing only when it sets a colour, face or size.
            bool font = name == "font", styledFont = false;
            i = skipTag(s, n, selfClosing, [&](std::string_view attribute) {
                for (std::string_view style : {"color", "face", "size"})
                    styledFont = styledFont || (font && attribute.size() == style.size() &&
                                                startsWithNoCase(attribute, style));
            });
            switch (scan.startTag(std::move(name), selfClosing, styledFont, maxDepth)) {
            case NestingScan::Next::Markup:
                break;
            case NestingScan::Next::RawText:
                i = rawTextEnd(s, i, scan.innermost());
                break;
            case NestingScan::Next::UnsureText:
                unsureUntil = std::max(unsureUntil, rawTextEnd(s, i, scan.innermost()));
                break;
            case NestingScan::Next::AllText:
                return s.size();
            case NestingScan::Next::TooDeep:
                return lt;
            }
        } else {
            i = lt + 1;
        }
    }
}

} // namespace engine
