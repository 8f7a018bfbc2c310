#include "engine/web/WebPage.h"

#include <algorithm>
#include <cctype>
#include <gumbo.h>

namespace engine {
namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

void appendText(const GumboNode* node, std::string& out) {
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) {
        out += node->v.text.text;
    } else if (node->type == GUMBO_NODE_ELEMENT) {
        const GumboVector& kids = node->v.element.children;
        for (unsigned i = 0; i < kids.length; ++i)
            appendText(static_cast<const GumboNode*>(kids.data[i]), out);
    }
}

std::string collapseSpaces(const std::string& s) {
    std::string out;
    bool space = false;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = !out.empty();
        } else {
            if (space) out += ' ';
            out += c;
            space = false;
        }
    }
    return out;
}

// Iterative walk: hostile pages may nest deeply.
void walk(const GumboNode* root, WebPage& page, const std::string& base) {
    std::vector<const GumboNode*> stack{root};
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT) continue;
        const GumboElement& el = node->v.element;
        if (el.tag == GUMBO_TAG_TITLE && page.title.empty()) {
            std::string t;
            appendText(node, t);
            page.title = collapseSpaces(t);
        } else if (el.tag == GUMBO_TAG_A) {
            if (const GumboAttribute* href = gumbo_get_attribute(&el.attributes, "href")) {
                std::string url = resolveUrl(base, href->value);
                if (!url.empty()) {
                    std::string text;
                    appendText(node, text);
                    text = collapseSpaces(text);
                    page.links.push_back({url, text.empty() ? url : text});
                }
            }
        }
        for (unsigned i = el.children.length; i > 0; --i)
            stack.push_back(static_cast<const GumboNode*>(el.children.data[i - 1]));
    }
}

} // namespace

bool isWebUrl(std::string_view url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

std::string resolveUrl(const std::string& base, std::string_view ref) {
    // Trim surrounding whitespace, as browsers do for attribute URLs.
    while (!ref.empty() && std::isspace(static_cast<unsigned char>(ref.front())))
        ref.remove_prefix(1);
    while (!ref.empty() && std::isspace(static_cast<unsigned char>(ref.back())))
        ref.remove_suffix(1);
    if (ref.empty()) return base;
    // A reference with a scheme of its own stands alone.
    size_t colon = ref.find(':');
    size_t firstDelim = ref.find_first_of("/?#");
    if (colon != std::string_view::npos && colon > 0 && colon < firstDelim &&
        std::isalpha(static_cast<unsigned char>(ref[0])))
        return std::string(ref);
    if (!isWebUrl(base)) return {};
    size_t schemeEnd = base.find("://") + 3;
    size_t pathStart = base.find_first_of("/?#", schemeEnd);
    std::string origin = base.substr(0, pathStart);
    std::string scheme = base.substr(0, schemeEnd - 3);
    if (ref.starts_with("//")) return scheme + ":" + std::string(ref);
    if (ref.front() == '/') return origin + std::string(ref);
    std::string path = pathStart == std::string::npos ? "/" : base.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    if (ref.front() == '?') return origin + path + std::string(ref);
    if (ref.front() == '#') return base.substr(0, base.find('#')) + std::string(ref);
    std::string dir = path.substr(0, path.rfind('/') + 1);
    // Resolve dot segments of the merged path.
    std::string merged = dir + std::string(ref);
    std::string tail;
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
        if (seg == "..") {
            if (!segments.empty()) segments.pop_back();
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

WebPage WebPage::parse(std::string_view html, const std::string& baseUrl) {
    WebPage page;
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    if (!output) return page;
    walk(output->root, page, baseUrl);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return page;
}

} // namespace engine
