/*
 * Turns a Gumbo parse tree, or plain text, into one small, regular HTML string. A short-lived
 * Writer walks the tree twice: the first walk gathers style sheets into the head, the second
 * writes the body's elements and text. Both walks append to one string and draw on one text
 * budget, so style sheets spend it before the body does. Text and attribute values go through the
 * same escaping, and the body's start tag is a shared constant, so that its place can be found
 * again by a plain search.
 */
#include "engine/web/PageMarkup.h"

#include "engine/web/WebPage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <gumbo.h>
#include <string_view>

namespace engine {
namespace {

// Written without attributes, since bodyStart() looks for exactly these bytes; the attributes of
// the page's own body element are not carried over.
constexpr std::string_view kBodyTag = "<body>";

// Elements left out with everything inside them: nothing of theirs is drawn.
bool isDropped(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_SVG:
    case GUMBO_TAG_MATH:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_AUDIO:
    case GUMBO_TAG_VIDEO:
    case GUMBO_TAG_CANVAS:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_BUTTON:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_MAP:
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_PLAINTEXT:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_HTML: // written by hand
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_BODY:
        return true;
    default:
        return false;
    }
}

// Elements written without children or an end tag. Others that HTML leaves unclosed, such as
// input, link and meta, need no place here because isDropped() has already stopped them.
bool isVoid(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_BR:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_WBR:
        return true;
    default:
        return false;
    }
}

// Attributes the layout reads; the rest (scripts' handlers among them) go.
bool isKeptAttribute(std::string_view name) {
    // src and href are missing on purpose: Writer::body() writes them itself once resolved, and
    // listing them here would add the unresolved value as a second attribute. The array size must
    // match the list, as spare entries would be empty names.
    static constexpr std::array<std::string_view, 19> kKept = {
        "style",  "class",  "id",          "alt",         "width",   "height",  "align",
        "valign", "border", "cellpadding", "cellspacing", "colspan", "rowspan", "bgcolor",
        "color",  "face",   "size",        "start",       "lang"};
    for (std::string_view k : kKept)
        if (name == k) return true;
    return false;
}

// Gumbo hands over text with its entities decoded, so they must be encoded again: a page's
// "&amp;lt;" arrives as "&lt;" and leaves as "&amp;lt;". Escaping the quote as well lets one
// function serve both text and double-quoted attribute values.
void escapeTo(std::string& out, char c) {
    switch (c) {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    case '"':
        out += "&quot;";
        break;
    case '\0':
        break;
    default:
        out += c;
    }
}

// Good for one take(): the counters are not reset and the result is moved out. It keeps a
// reference to the base URL, which must outlive it.
class Writer {
public:
    explicit Writer(const std::string& base) : base_(base) {}

    std::string take(const GumboNode* root) {
        out_ = "<!DOCTYPE html><html><head>";
        // Any root other than a document node gives a valid page with an empty body.
        if (root->type == GUMBO_NODE_DOCUMENT) {
            const GumboVector& kids = root->v.document.children;
            for (unsigned i = 0; i < kids.length; ++i)
                head(static_cast<const GumboNode*>(kids.data[i]));
            out_ += "</head>";
            out_ += kBodyTag;
            for (unsigned i = 0; i < kids.length; ++i)
                body(static_cast<const GumboNode*>(kids.data[i]), false);
        } else {
            out_ += "</head>";
            out_ += kBodyTag;
        }
        out_ += "</body></html>";
        return std::move(out_);
    }

private:
    // The head's title and style sheets, wherever the page put them.
    void head(const GumboNode* node) {
        if (node->type != GUMBO_NODE_ELEMENT) return;
        const GumboElement& el = node->v.element;
        if (el.tag == GUMBO_TAG_SVG || el.tag == GUMBO_TAG_MATH || el.tag == GUMBO_TAG_TEMPLATE)
            return;
        if (el.tag == GUMBO_TAG_STYLE) {
            out_ += "<style>";
            for (unsigned i = 0; i < el.children.length; ++i) {
                auto* kid = static_cast<const GumboNode*>(el.children.data[i]);
                if (kid->type == GUMBO_NODE_TEXT || kid->type == GUMBO_NODE_WHITESPACE)
                    sheet(kid->v.text.text);
            }
            out_ += "</style>";
            return;
        }
        // Goes through the whole tree, body included, so a style element found among the content
        // also ends up in the head, in document order.
        for (unsigned i = 0; i < el.children.length; ++i)
            head(static_cast<const GumboNode*>(el.children.data[i]));
    }

    // A style sheet's text, as raw text: it can hold no "</" that would end
    // it early.
    void sheet(std::string_view css) {
        for (char c : css) {
            if (text_ >= PageMarkup::kMaxTextBytes) return;
            ++text_;
            if (c == '<') {
                // The space ends the escape: "<a" becomes "\3C a", while "\3Ca" would be read as
                // one longer character code.
                out_ += "\\3C "; // the same character, in CSS's own escape
                continue;
            }
            out_ += c;
        }
    }

    void text(std::string_view s) {
        for (char c : s) {
            // The budget counts bytes before escaping, so "&" costs 1 though it writes 5. Once it
            // is spent, body() still opens and closes elements, so the markup stays balanced.
            if (text_ >= PageMarkup::kMaxTextBytes) return;
            ++text_;
            appendEscaped(c);
        }
    }

    void appendEscaped(char c) { escapeTo(out_, c); }

    void attribute(std::string_view name, std::string_view value) {
        out_ += ' ';
        out_ += name;
        out_ += "=\"";
        // Cut before escaping, so the limit cannot split an entity such as "&amp;". These bytes do
        // not count towards the text budget.
        for (char c : value.substr(0, WebPage::kMaxTextBytes * 4))
            appendEscaped(c);
        out_ += '"';
    }

    // The body's content; `inBody` once inside the page's body (or an
    // element of it).
    void body(const GumboNode* node, bool inBody) {
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            if (inBody) text(node->v.text.text);
            return;
        case GUMBO_NODE_ELEMENT:
            break;
        default:
            return;
        }
        const GumboElement& el = node->v.element;
        // take() has already written these two tags, so only their children are visited. Passing
        // true just for the body's children keeps out white space lying between head and body.
        if (el.tag == GUMBO_TAG_HTML || el.tag == GUMBO_TAG_BODY) {
            for (unsigned i = 0; i < el.children.length; ++i)
                body(static_cast<const GumboNode*>(el.children.data[i]), el.tag == GUMBO_TAG_BODY);
            return;
        }
        // Style elements are skipped here because head() has written them. An unknown element
        // loses its tags but not its content: "<x-a>Hi <b>you</b></x-a>" becomes "Hi <b>you</b>",
        // and the wrapper does not use up the element count.
        if (!inBody || el.tag == GUMBO_TAG_HEAD || el.tag == GUMBO_TAG_STYLE ||
            el.tag == GUMBO_TAG_TITLE || isDropped(el.tag) || el.tag == GUMBO_TAG_UNKNOWN ||
            el.tag_namespace != GUMBO_NAMESPACE_HTML) {
            // An unknown element shows its content, as a browser shows it.
            if (inBody && el.tag == GUMBO_TAG_UNKNOWN && el.tag_namespace == GUMBO_NAMESPACE_HTML)
                children(el);
            return;
        }
        // Past the cap an element goes with its whole subtree, but text directly inside elements
        // already open is still written.
        if (elements_ >= PageMarkup::kMaxElements) return;
        ++elements_;
        const char* name = gumbo_normalized_tagname(el.tag);
        if (el.tag == GUMBO_TAG_IMG) {
            const GumboAttribute* src = gumbo_get_attribute(&el.attributes, "src");
            std::string url = src && *src->value ? resolveUrl(base_, src->value) : std::string();
            // Leaves before anything is written, so no half-finished tag remains. The picture has
            // still used one of the counted elements.
            if (url.empty() || pictures_ >= WebPage::kMaxPictures) return;
            ++pictures_;
            out_ += "<img";
            attribute("src", url);
        } else {
            out_ += '<';
            out_ += name;
            if (el.tag == GUMBO_TAG_A) {
                const GumboAttribute* href = gumbo_get_attribute(&el.attributes, "href");
                std::string url = href ? resolveUrl(base_, href->value) : std::string();
                // Unlike a picture, a link without a usable URL or beyond the cap is kept as an
                // element without href, so its words still show.
                if (!url.empty() && links_ < WebPage::kMaxLinks) {
                    ++links_;
                    attribute("href", url);
                }
            }
        }
        for (unsigned i = 0; i < el.attributes.length; ++i) {
            auto* a = static_cast<const GumboAttribute*>(el.attributes.data[i]);
            if (isKeptAttribute(a->name)) attribute(a->name, a->value);
        }
        out_ += '>';
        if (isVoid(el.tag)) return;
        children(el);
        out_ += "</";
        out_ += name;
        out_ += '>';
    }

    void children(const GumboElement& el) {
        for (unsigned i = 0; i < el.children.length; ++i)
            body(static_cast<const GumboNode*>(el.children.data[i]), true);
    }

    // The counts below run across the whole page, not per element; text_ is shared by sheet() and
    // text().
    const std::string& base_;
    std::string out_;
    size_t elements_ = 0;
    size_t text_ = 0;
    size_t links_ = 0;
    size_t pictures_ = 0;
};

} // namespace

std::string PageMarkup::write(const GumboNode* root, const std::string& base) {
    return Writer(base).take(root);
}

std::string PageMarkup::escape(const std::string& s) {
    std::string out;
    for (char c : s)
        escapeTo(out, c);
    return out;
}

std::string PageMarkup::plain(const std::string& text) {
    std::string out = "<!DOCTYPE html><html><head></head>" + std::string(kBodyTag);
    // An empty line gives an empty paragraph, but a final newline adds none: "a\n\nb\n" gives "a",
    // "" and "b". With no newline left, end is the text's size, so at passes it and the loop
    // stops. Writer's caps do not apply here.
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        out += "<p>" + escape(text.substr(at, end - at)) + "</p>";
        at = end + 1;
    }
    return out + "</body></html>";
}

size_t PageMarkup::bodyStart(const std::string& markup) {
    // The first match is the real tag, because sheet() writes no "<" from a style sheet into the
    // head. For plain() output the result is 40. npos is returned untouched, since adding the
    // tag's 6 bytes would wrap it round to 5.
    size_t at = markup.find(kBodyTag);
    return at == std::string::npos ? at : at + kBodyTag.size();
}

} // namespace engine
