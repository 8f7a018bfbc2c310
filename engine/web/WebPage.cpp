#include "engine/web/WebPage.h"

#include "engine/web/FileUrl.h"
#include "engine/web/NestingScan.h"
#include "engine/web/PageMarkup.h"
#include "engine/web/UrlPrefix.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <gumbo.h>
#include <memory>

namespace engine {
namespace {

const GumboNode* child(const GumboVector& v, unsigned i) {
    return static_cast<const GumboNode*>(v.data[i]);
}

bool containsPicture(const GumboNode* root) {
    std::vector<const GumboNode*> stack{root};
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT) continue;
        if (node->v.element.tag == GUMBO_TAG_IMG) return true;
        const GumboVector& kids = node->v.element.children;
        for (unsigned i = 0; i < kids.length; ++i)
            stack.push_back(child(kids, i));
    }
    return false;
}

// Text as a row shows it: runs of white space made one space, trimmed, and
// cut to WebPage::kMaxTextBytes at a character's boundary, a longer text
// ending in "…". Reading stops once it is full, so a text costs its cap at
// most however long the page's is.
class TextRun {
public:
    void append(std::string_view s) {
        for (char c : s) {
            if (full_) return;
            if (std::isspace(static_cast<unsigned char>(c))) {
                space_ = !out_.empty();
                continue;
            }
            if (out_.size() + (space_ ? 2 : 1) > kRoom) {
                cut();
                return;
            }
            if (space_) out_ += ' ';
            out_ += c;
            space_ = false;
        }
    }
    bool full() const { return full_; }
    std::string take() { return std::move(out_); }

private:
    static constexpr std::string_view kEllipsis = "\u2026";
    static constexpr size_t kRoom = WebPage::kMaxTextBytes - kEllipsis.size();

    void cut() {
        size_t end = out_.size();
        // Not inside a character: back to the start of the one cut through.
        while (end > 0 && (static_cast<unsigned char>(out_[end - 1]) & 0xC0) == 0x80)
            --end;
        if (end > 0 && (static_cast<unsigned char>(out_[end - 1]) & 0xC0) == 0xC0) --end;
        out_.resize(end);
        out_ += kEllipsis;
        full_ = true;
    }

    std::string out_;
    bool space_ = false;
    bool full_ = false;
};

std::string collapseSpaces(std::string_view s) {
    TextRun run;
    run.append(s);
    return run.take();
}

// The text under `root` as a row shows it, without recursion.
std::string textOf(const GumboNode* root) {
    TextRun run;
    std::vector<const GumboNode*> stack{root};
    while (!stack.empty() && !run.full()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
            node->type == GUMBO_NODE_CDATA) {
            run.append(node->v.text.text);
        } else if (node->type == GUMBO_NODE_ELEMENT) {
            const GumboVector& kids = node->v.element.children;
            for (unsigned i = kids.length; i > 0; --i)
                stack.push_back(child(kids, i - 1));
        }
    }
    return run.take();
}

// A width or height attribute: a positive whole number of pixels; 0 otherwise.
float dimension(const GumboElement& el, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&el.attributes, name);
    if (!a) return 0;
    char* end = nullptr;
    // "120", "120px" and "120 px" give 120; "50%" and "12.5" leave other text after the number and
    // give 0, as does anything over 100000.
    long v = std::strtol(a->value, &end, 10);
    if (end == a->value || v <= 0 || v > 100000) return 0;
    while (isHtmlSpace(*end))
        ++end;
    if (*end != '\0' && std::string_view(end) != "px") return 0;
    return static_cast<float>(v);
}

struct Visit {
    const GumboNode* node;
    const std::string* link; // target of the enclosing link, or nullptr
    int level = 0;           // of the enclosing heading, 1 to 6; 0 outside one
    bool inLink = false;     // under a link: its text is the link's
    bool unread = false;     // under an element whose text is not the page's
    bool end = false;        // the end of `node`'s content
};

// Elements whose content shows as text rows of its own: a paragraph ends
// where one of them starts or ends.
bool isBlock(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_BODY:
        return true;
    default:
        return false;
    }
}

// Elements whose text a reader never sees as the page's.
bool isUnread(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_SVG:
    case GUMBO_TAG_MATH:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
        return true;
    default:
        return false;
    }
}

int headingLevel(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_H1:
        return 1;
    case GUMBO_TAG_H2:
        return 2;
    case GUMBO_TAG_H3:
        return 3;
    case GUMBO_TAG_H4:
        return 4;
    case GUMBO_TAG_H5:
        return 5;
    case GUMBO_TAG_H6:
        return 6;
    default:
        return 0;
    }
}

// The text outside links gathered up to the next block's edge.
class Paragraph {
public:
    void append(std::string_view text, int level) {
        if (empty_) level_ = level;
        empty_ = false;
        run_.append(text);
    }
    // Ends the paragraph: a text block of `page` unless it holds nothing.
    void end(WebPage& page) {
        if (empty_) return;
        std::string text = run_.take();
        run_ = TextRun();
        empty_ = true;
        if (text.empty() || page.texts.size() >= WebPage::kMaxTexts) return;
        page.blocks.push_back({WebPage::Block::Kind::Text, page.texts.size()});
        page.texts.push_back({std::move(text), level_});
    }

private:
    TextRun run_;
    int level_ = 0;
    bool empty_ = true;
};

void walk(const GumboNode* root, WebPage& page, const std::string& base) {
    // Link targets outlive the walk's stack entries that point at them.
    std::vector<std::unique_ptr<std::string>> targets;
    std::vector<Visit> stack{{root, nullptr}};
    Paragraph paragraph;
    while (!stack.empty()) {
        Visit visit = stack.back();
        stack.pop_back();
        const GumboNode* node = visit.node;
        if (visit.end) {
            paragraph.end(page);
            continue;
        }
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
            node->type == GUMBO_NODE_CDATA) {
            if (!visit.inLink && !visit.unread) paragraph.append(node->v.text.text, visit.level);
            continue;
        }
        if (node->type != GUMBO_NODE_ELEMENT) continue;
        const GumboElement& el = node->v.element;
        const std::string* link = visit.link;
        bool inLink = visit.inLink;
        bool unread = visit.unread || isUnread(el.tag);
        int level = headingLevel(el.tag) ? headingLevel(el.tag) : visit.level;
        if (isBlock(el.tag)) {
            paragraph.end(page);
            stack.push_back({node, link, level, inLink, unread, true});
        }
        if (el.tag == GUMBO_TAG_TITLE && page.title.empty()) {
            page.title = textOf(node);
        } else if (el.tag == GUMBO_TAG_A && gumbo_get_attribute(&el.attributes, "href")) {
            inLink = true;
            if (page.links.size() >= WebPage::kMaxLinks) {
                // Past the cap: neither a row nor text of the page.
            } else if (const GumboAttribute* href = gumbo_get_attribute(&el.attributes, "href")) {
                std::string url = resolveUrl(base, href->value);
                if (!url.empty()) {
                    paragraph.end(page);
                    std::string text = textOf(node);
                    bool pictured = containsPicture(node);
                    if (!text.empty() || !pictured)
                        page.blocks.push_back({WebPage::Block::Kind::Link, page.links.size()});
                    page.links.push_back({url, text.empty() ? collapseSpaces(url) : text});
                    targets.push_back(std::make_unique<std::string>(url));
                    link = targets.back().get();
                }
            }
        } else if (el.tag == GUMBO_TAG_IMG && page.pictures.size() < WebPage::kMaxPictures) {
            const GumboAttribute* src = gumbo_get_attribute(&el.attributes, "src");
            std::string url = src ? resolveUrl(base, src->value) : std::string();
            if (src && *src->value && !url.empty()) {
                paragraph.end(page);
                const GumboAttribute* alt = gumbo_get_attribute(&el.attributes, "alt");
                page.blocks.push_back({WebPage::Block::Kind::Picture, page.pictures.size()});
                page.pictures.push_back({url, link ? *link : std::string(),
                                         alt ? collapseSpaces(alt->value) : std::string(),
                                         dimension(el, "width"), dimension(el, "height")});
            }
        }
        for (unsigned i = el.children.length; i > 0; --i)
            stack.push_back({child(el.children, i - 1), link, level, inLink, unread, false});
    }
    paragraph.end(page);
}

// Counts what the parser holds; each block carries its size in front.
struct ParserMemory {
    static constexpr size_t kHeader = alignof(std::max_align_t);
    size_t held = 0;
    size_t peak = 0;

    static void* allocate(void* user, size_t size) {
        auto* self = static_cast<ParserMemory*>(user);
        auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
        if (!block) std::abort(); // as the parser's own malloc would fail it
        std::memcpy(block, &size, sizeof size);
        self->held += size;
        self->peak = std::max(self->peak, self->held);
        return block + kHeader;
    }
    static void release(void* user, void* ptr) {
        if (!ptr) return;
        auto* block = static_cast<unsigned char*>(ptr) - kHeader;
        size_t size = 0;
        std::memcpy(&size, block, sizeof size);
        static_cast<ParserMemory*>(user)->held -= size;
        std::free(block);
    }
};

bool isHierarchical(std::string_view url) {
    return isWebUrl(url) || startsWithNoCase(url, "file://");
}

} // namespace

bool isWebUrl(std::string_view url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

// For a base with path /a/b and query ?q, the reference "c" gives /a/c, "/c" gives /c, "?r" gives
// /a/b?r and "#f" gives /a/b?q#f, each after the base's scheme and host.
std::string resolveUrl(const std::string& base, std::string_view ref) {
    // Trim surrounding whitespace, as browsers do for attribute URLs.
    while (!ref.empty() && std::isspace(static_cast<unsigned char>(ref.front())))
        ref.remove_prefix(1);
    while (!ref.empty() && std::isspace(static_cast<unsigned char>(ref.back())))
        ref.remove_suffix(1);
    if (ref.empty()) return base;
    // A reference with a scheme of its own stands alone.
    size_t colon = ref.find(':');
    // A colon ends a scheme only when it comes before any of these: "mailto:x" is returned whole,
    // while "a/b:c" is a relative path. With none found, npos is larger than any colon position.
    size_t firstDelim = ref.find_first_of("/?#");
    if (colon != std::string_view::npos && colon > 0 && colon < firstDelim &&
        std::isalpha(static_cast<unsigned char>(ref[0])))
        return std::string(ref);
    if (!isHierarchical(base)) return {};
    size_t schemeEnd = base.find("://") + 3;
    size_t pathStart = base.find_first_of("/?#", schemeEnd);
    std::string origin = base.substr(0, pathStart);
    std::string scheme = base.substr(0, schemeEnd - 3);
    if (ref.starts_with("//")) return scheme + ":" + std::string(ref);
    if (ref.front() == '/') return origin + std::string(ref);
    std::string path = pathStart == std::string::npos ? "/" : base.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    // A base with a host and no path, or a query straight after the host, counts as having the
    // path /.
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    if (ref.front() == '?') return origin + path + std::string(ref);
    if (ref.front() == '#') return base.substr(0, base.find('#')) + std::string(ref);
    std::string dir = path.substr(0, path.rfind('/') + 1);
    // Resolve dot segments of the merged path.
    std::string merged = dir + std::string(ref);
    std::string tail;
    // Query and fragment are set aside first, so dots and slashes in them are left alone.
    if (size_t q = merged.find_first_of("?#"); q != std::string::npos) {
        tail = merged.substr(q);
        merged.resize(q);
    }
    std::vector<std::string_view> segments;
    bool trailingSlash = false;
    for (size_t begin = 1;;) {
        size_t next = merged.find('/', begin);
        bool last = next == std::string::npos;
        std::string_view seg(merged.data() + begin, (last ? merged.size() : next) - begin);
        // Merged /a/b/../c collects a and b, drops b and adds c, giving /a/c; with nothing left to
        // drop, ".." is ignored.
        if (seg == "..") {
            if (!segments.empty()) segments.pop_back();
            // A dot segment at the very end names a folder, so /a/b/.. gives /a/ with its slash.
            trailingSlash = last;
        } else if (seg == ".") {
            trailingSlash = last;
        } else {
            segments.push_back(seg);
            trailingSlash = false;
        }
        if (last) break;
        begin = next + 1;
    }
    std::string out = origin;
    for (auto seg : segments)
        (out += '/') += seg;
    if (trailingSlash || segments.empty()) out += '/';
    return out + tail;
}

std::string WebPage::rowText(std::string_view text) {
    return collapseSpaces(text);
}

WebPage WebPage::parse(std::string_view html, const std::string& baseUrl, ParseCost* cost) {
    WebPage page;
    size_t length = nestingLimitedLength(html, kMaxNesting);
    page.truncated = length < html.size();
    ParserMemory memory;
    GumboOptions options = kGumboDefaultOptions;
    // By default the parser keeps every parse error with a copy of the open
    // elements: a broken page then costs memory with the square of its size.
    options.max_errors = 0;
    options.allocator = &ParserMemory::allocate;
    options.deallocator = &ParserMemory::release;
    options.userdata = &memory;
    GumboOutput* output = gumbo_parse_with_options(&options, html.data(), length);
    if (output) {
        walk(output->root, page, baseUrl);
        page.markup = PageMarkup::write(output->document, baseUrl);
        // Its freeing recurses along the tree, which the nesting limit bounds.
        gumbo_destroy_output(&options, output);
    }
    // The layout parses the markup again with the parser's default options,
    // which keep every error: it gets it only once a bounded parse here has
    // found few.
    options.max_errors = static_cast<int>(kMaxMarkupErrors);
    GumboOutput* check = gumbo_parse_with_options(&options, page.markup.data(), page.markup.size());
    if (check) {
        bool clean = check->errors.length < kMaxMarkupErrors;
        gumbo_destroy_output(&options, check);
        if (!clean) {
            std::string text;
            for (const Text& t : page.texts)
                (text += t.text) += '\n';
            page.markup = PageMarkup::plain(text);
        }
    }
    if (cost) cost->peakParserBytes = memory.peak;
    return page;
}

} // namespace engine
