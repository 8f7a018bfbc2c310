#include "engine/web/PageLayout.h"

#include "engine/text/LineBreaker.h"
#include "engine/web/PageMarkup.h"
#include "engine/web/WebPage.h"

#include <algorithm>
#include <cmath>
#include <litehtml.h>
#include <memory>
#include <set>
#include <utility>

namespace engine {
namespace {

// What HTML elements look like before a page's own style: the layout
// library brings none of its own.
constexpr const char* kDefaultSheet = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset,
h1, h2, h3, h4, h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, article,
aside, footer, header, hgroup, main, nav, section, figure, figcaption, details,
summary { display: block; }
head, style, title, script, template { display: none; }
html { background-color: transparent; }
body { margin: 8px; }
p, blockquote, ul, ol, dl, figure { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.75em; margin-bottom: 0.75em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h4 { margin-top: 1.12em; margin-bottom: 1.12em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.5em; margin-bottom: 1.5em; font-weight: bold; }
h6 { font-size: 0.75em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
pre { white-space: pre; }
center { text-align: center; }
blockquote { margin-left: 40px; margin-right: 40px; }
ul, ol, menu, dir { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
ul ol, ul ul, ol ul, ol ol { margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
dd { margin-left: 40px; }
a[href] { color: #0000ee; text-decoration: underline; }
hr { border-style: inset; border-width: 1px; margin-top: 0.5em; margin-bottom: 0.5em; }
img { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }
)";

// A page's text as plain words: runs of white space one space, trimmed.
std::string collapsed(const std::string& s) {
    return WebPage::rowText(s);
}

Color4B colourOf(const litehtml::web_color& c) {
    return {c.red, c.green, c.blue, c.alpha};
}

Rect rectOf(const litehtml::position& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.width),
            static_cast<float>(p.height)};
}

// Draws a laid-out page into a PageLayout: the layout library calls it for
// fonts, measures and every box, text and picture it draws.
class Container : public litehtml::document_container {
public:
    Container(const PageLayout::Options& options, PageLayout& out) : options_(options), out_(out) {}

    // Links of the texts and pictures at a top-left corner (page units).
    std::map<std::pair<int, int>, int> linkAt;
    // The page's pictures (an <img>'s, not a style sheet's background).
    std::set<std::string> pictures;

    litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight,
                                   litehtml::font_style, unsigned int decoration,
                                   litehtml::font_metrics* fm) override {
        Font font;
        font.underline = (decoration & litehtml::font_decoration_underline) != 0;
        font.style.systemFont = true;
        font.style.fontSize = static_cast<float>(std::max(1, size));
        font.bold = weight >= 600;
        font.style.font = font.bold ? "Bold" : "";
        float width = 0;
        measure(font.style, "x", width, font.metrics);
        if (fm) {
            float scale = options_.pixelScale;
            fm->ascent = static_cast<int>(std::ceil(font.metrics.ascent / scale));
            fm->descent = static_cast<int>(std::ceil(font.metrics.descent / scale));
            fm->height = std::max(fm->ascent + fm->descent,
                                  static_cast<int>(std::ceil(font.metrics.height / scale)));
            fm->x_height = std::max(1, static_cast<int>(std::lround(width / scale)));
            fm->draw_spaces = true; // spaces join the runs they sit in
        }
        fonts_.push_back(font);
        return fonts_.size();
    }
    void delete_font(litehtml::uint_ptr) override {}

    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override {
        const Font* f = fontOf(font);
        if (!f || !text) return 0;
        float width = 0;
        FontMetrics metrics;
        measure(f->style, text, width, metrics);
        return static_cast<int>(std::ceil(width / options_.pixelScale));
    }

    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                   litehtml::web_color colour, const litehtml::position& pos) override {
        const Font* f = fontOf(font);
        if (!f || !text || !*text || colour.alpha == 0) return;
        auto found = linkAt.find({pos.x, pos.y});
        int link = found == linkAt.end() ? -1 : found->second;
        Color4B c = colourOf(colour);
        Rect rect = rectOf(pos);
        if (rect.minX() >= options_.width) return; // past the view's edge: never seen
        std::string_view shown = text;
        if (rect.maxX() > options_.width + 1) {
            // A word wider than its line (no break in it) is drawn only as far
            // as the view shows it, so no line's texture outgrows the view.
            shown = visiblePart(shown, f->style, options_.width - rect.minX());
            rect.size.width = options_.width - rect.minX();
        }
        if (f->underline) underline(*f, rect, c);
        // A word right after the one before it, on its line and in its style,
        // joins its run: a line is drawn as one text, not word by word.
        if (!out_.items.empty()) {
            PageLayout::Item& last = out_.items.back();
            if (last.kind == PageLayout::Item::Kind::Text && last.link == link &&
                last.colour == c && last.fontSize == f->style.fontSize && last.bold == f->bold &&
                last.rect.origin.y == rect.origin.y &&
                std::fabs(last.rect.maxX() - rect.minX()) <= 1) {
                last.text += shown;
                last.rect.size.width = rect.maxX() - last.rect.minX();
                return;
            }
        }
        if (shown.find_first_not_of(" \t\r\n\f") == std::string_view::npos)
            return; // a line does not start with a space
        PageLayout::Item item;
        item.kind = PageLayout::Item::Kind::Text;
        item.rect = rect;
        item.colour = c;
        item.text = shown;
        item.fontSize = f->style.fontSize;
        item.bold = f->bold;
        item.link = link;
        out_.items.push_back(std::move(item));
    }

    int pt_to_px(int pt) const override { return pt * 4 / 3; }
    int get_default_font_size() const override {
        return static_cast<int>(std::lround(options_.fontSize));
    }
    const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }

    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
        // A bullet: a small square, as wide as half the marker's box.
        float side = std::max(2.0f, std::round(static_cast<float>(marker.pos.width) / 2));
        Rect box = rectOf(marker.pos);
        float x = box.minX() + (box.size.width - side) / 2;
        float y = box.minY() + (box.size.height - side) / 2;
        addBox({x, y, side, side}, colourOf(marker.color));
        if (marker.marker_type == litehtml::list_style_type_circle && side >= 4)
            addBox({x + 1, y + 1, side - 2, side - 2}, {255, 255, 255, 255});
    }

    void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {
        // The web view loads the page's pictures itself.
    }

    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*,
                        litehtml::size& sz) override {
        sz.width = sz.height = 0;
        if (!src) return;
        auto it = options_.pictureSizes.find(src);
        if (it == options_.pictureSizes.end()) return;
        Size s = it->second;
        sz.width = static_cast<int>(std::lround(s.width));
        sz.height = static_cast<int>(std::lround(s.height));
    }

    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
        if (!bg.image.empty() && bg.image_size.width > 0 && bg.image_size.height > 0 &&
            pictures.count(bg.image) > 0) {
            PageLayout::Item item;
            item.kind = PageLayout::Item::Kind::Picture;
            item.rect = {static_cast<float>(bg.position_x), static_cast<float>(bg.position_y),
                         static_cast<float>(bg.image_size.width),
                         static_cast<float>(bg.image_size.height)};
            item.url = bg.image;
            auto found = linkAt.find({bg.position_x, bg.position_y});
            item.link = found == linkAt.end() ? -1 : found->second;
            out_.items.push_back(std::move(item));
            return;
        }
        if (bg.color.alpha == 0) return;
        if (bg.is_root) {
            out_.hasBackground = true;
            out_.background = colourOf(bg.color);
            return;
        }
        addBox(rectOf(bg.clip_box), colourOf(bg.color));
    }

    void draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const litehtml::position& p,
                      bool) override {
        auto drawn = [](const litehtml::border& side) {
            return side.width > 0 && side.color.alpha > 0 &&
                   side.style != litehtml::border_style_none &&
                   side.style != litehtml::border_style_hidden;
        };
        Rect r = rectOf(p);
        if (drawn(b.top))
            addBox({r.minX(), r.minY(), r.size.width, static_cast<float>(b.top.width)},
                   colourOf(b.top.color));
        if (drawn(b.bottom))
            addBox({r.minX(), r.maxY() - static_cast<float>(b.bottom.width), r.size.width,
                    static_cast<float>(b.bottom.width)},
                   colourOf(b.bottom.color));
        if (drawn(b.left))
            addBox({r.minX(), r.minY(), static_cast<float>(b.left.width), r.size.height},
                   colourOf(b.left.color));
        if (drawn(b.right))
            addBox({r.maxX() - static_cast<float>(b.right.width), r.minY(),
                    static_cast<float>(b.right.width), r.size.height},
                   colourOf(b.right.color));
    }

    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}

    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        bool start = true;
        for (char& c : text) {
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (tt == litehtml::text_transform_uppercase ||
                (tt == litehtml::text_transform_capitalize && start)) {
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            } else if (tt == litehtml::text_transform_lowercase) {
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            }
            start = !letter && (c == ' ' || c == '\t' || c == '\n');
        }
    }

    // Style sheets the page links to are not fetched.
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool,
                  bool) override {}
    void del_clip() override {}

    void get_client_rect(litehtml::position& client) const override {
        client.x = client.y = 0;
        client.width = static_cast<int>(options_.width);
        client.height = 480;
    }

    std::shared_ptr<litehtml::element>
    create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                   const std::shared_ptr<litehtml::document>&) override {
        return nullptr;
    }

    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = static_cast<int>(options_.width);
        media.height = media.device_height = 480;
        media.color = 8;
        media.color_index = 0;
        media.monochrome = 0;
        media.resolution = 96;
    }

    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "zh";
        culture = "";
    }

    // Words as the line breaker cuts them: a line may break between two
    // Chinese or Japanese characters, never before closing punctuation nor
    // after opening punctuation.
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override {
        std::string piece;
        LineBreaker::pieces(text, [&](std::string_view p, bool space) {
            if (!space) {
                piece.assign(p);
                on_word(piece.c_str());
                return;
            }
            for (char c : p) { // each white space character its own, as the layout expects
                piece.assign(1, c);
                on_space(piece.c_str());
            }
        });
    }

private:
    struct Font {
        LabelStyle style;
        bool bold = false;
        bool underline = false;
        FontMetrics metrics;
    };

    const Font* fontOf(litehtml::uint_ptr handle) const {
        if (handle == 0 || handle > fonts_.size()) return nullptr;
        return &fonts_[handle - 1];
    }

    void measure(const LabelStyle& style, std::string_view text, float& width,
                 FontMetrics& metrics) const {
        if (!options_.text ||
            !options_.text->measure(text, style, options_.pixelScale, width, metrics))
            TextRasterizer::estimate(text, style, options_.pixelScale, width, metrics);
    }

    // The longest start of `text` (whole characters) no wider than `room`
    // and one character more, found by halving: a few measures, whatever
    // its length.
    std::string_view visiblePart(std::string_view text, const LabelStyle& style, float room) const {
        auto boundary = [&](size_t at) {
            while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
                ++at;
            return at;
        };
        size_t lo = 0, hi = text.size();
        FontMetrics metrics;
        while (lo < hi) {
            size_t mid = boundary(lo + (hi - lo + 1) / 2);
            if (mid >= hi) mid = hi;
            float width = 0;
            measure(style, text.substr(0, mid), width, metrics);
            if (width / options_.pixelScale <= room) {
                if (mid == lo) break;
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
        return text.substr(0, boundary(std::min(text.size(), lo + 1)));
    }

    // A line under a word, a little below its baseline; one under the word
    // before it on its line, in its colour, grows to take this one in.
    void underline(const Font& f, const Rect& word, Color4B colour) {
        float thickness = std::max(1.0f, std::round(f.style.fontSize / 14));
        Rect line{word.minX(), word.minY() + std::ceil(f.metrics.ascent / options_.pixelScale) + 1,
                  word.size.width, thickness};
        if (!underlines_.empty()) {
            PageLayout::Item& last = underlines_.back();
            if (last.colour == colour && last.rect.minY() == line.minY() &&
                last.rect.size.height == thickness &&
                std::fabs(last.rect.maxX() - line.minX()) <= 1) {
                last.rect.size.width = line.maxX() - last.rect.minX();
                return;
            }
        }
        PageLayout::Item item;
        item.kind = PageLayout::Item::Kind::Box;
        item.rect = line;
        item.colour = colour;
        underlines_.push_back(std::move(item));
    }

public:
    /// Adds the lines under underlined words after all the rest (above it).
    void finish() {
        for (PageLayout::Item& line : underlines_)
            out_.items.push_back(std::move(line));
        underlines_.clear();
    }

private:
    void addBox(Rect rect, Color4B colour) {
        if (rect.size.width <= 0 || rect.size.height <= 0 || colour.a == 0) return;
        PageLayout::Item item;
        item.kind = PageLayout::Item::Kind::Box;
        item.rect = rect;
        item.colour = colour;
        out_.items.push_back(std::move(item));
    }

    const PageLayout::Options& options_;
    PageLayout& out_;
    std::vector<Font> fonts_;
    std::vector<PageLayout::Item> underlines_;
};

// The links of a laid-out document, each with the corners of its words and
// pictures (for drawing them as the link's) and the areas a tap may hit.
void collectLinks(const litehtml::element::ptr& root, PageLayout& out, Container& container) {
    std::vector<std::pair<litehtml::element::ptr, int>> stack{{root, -1}};
    while (!stack.empty()) {
        auto [el, link] = stack.back();
        stack.pop_back();
        const char* tag = el->get_tagName();
        if (tag && std::string_view(tag) == "a") {
            if (const char* href = el->get_attr("href"); href && *href) {
                litehtml::tstring text;
                el->get_text(text);
                link = static_cast<int>(out.links.size());
                out.links.push_back({href, collapsed(text), {}});
            }
        }
        if (tag && std::string_view(tag) == "img")
            if (const char* src = el->get_attr("src")) container.pictures.insert(src);
        size_t n = el->get_children_count();
        if (n == 0 && link >= 0 && !el->skip()) {
            litehtml::position p = el->get_placement();
            container.linkAt[{p.x, p.y}] = link;
            if (p.width > 0 && p.height > 0)
                out.links[static_cast<size_t>(link)].areas.push_back(rectOf(p));
        }
        for (size_t i = n; i > 0; --i)
            stack.emplace_back(el->get_child(static_cast<int>(i - 1)), link);
    }
}

// How many times more an element's content is laid out for it: its width
// is found first, then it is laid out at it. A table cell does it for its
// table's columns too.
double relayFactor(const litehtml::element& el) {
    switch (el.get_display()) {
    case litehtml::display_table_cell:
        return 3;
    case litehtml::display_inline_block:
        return 2;
    default:
        break;
    }
    litehtml::element_position position = el.get_element_position();
    if (el.get_float() != litehtml::float_none || position == litehtml::element_position_absolute ||
        position == litehtml::element_position_fixed)
        return 2;
    return 1;
}

// An estimate of the layout's work: each element counted as often as the
// boxes around it lay it out again, and dearer the deeper it lies (laying
// out a box looks up through the boxes around it: twice the depth costs
// three to five times as much). The walk stops once it passes `limit`.
double layoutWork(const litehtml::element::ptr& root, double limit) {
    constexpr double kDepthScale = 32;
    double work = 0;
    struct Entry {
        litehtml::element::ptr el;
        double times;
        int depth;
    };
    std::vector<Entry> stack{{root, 1, 0}};
    while (!stack.empty() && work <= limit) {
        auto [el, times, depth] = stack.back();
        stack.pop_back();
        double deep = depth / kDepthScale;
        work += times * (1 + deep * deep);
        times *= relayFactor(*el);
        for (size_t i = el->get_children_count(); i > 0; --i)
            stack.push_back({el->get_child(static_cast<int>(i - 1)), times, depth + 1});
    }
    return work;
}

} // namespace

PageLayout PageLayout::layout(const std::string& markup, const Options& options) {
    PageLayout out;
    std::string page = markup;
    if (!options.title.empty()) {
        size_t at = PageMarkup::bodyStart(page);
        if (at != std::string::npos)
            page.insert(at, "<p style=\"font-weight: bold; color: #282828\">" +
                                PageMarkup::escape(options.title) + "</p>");
    }
    Container container(options, out);
    litehtml::context context;
    std::string sheet = kDefaultSheet;
    if (options.fitPictures) sheet += "img { max-width: 100%; }";
    context.load_master_stylesheet(sheet.c_str());
    litehtml::document::ptr doc =
        litehtml::document::createFromUTF8(page.c_str(), &container, &context);
    if (!doc || !doc->root()) return out;
    if (layoutWork(doc->root(), kMaxLayoutWork) > kMaxLayoutWork) {
        // Such a page would take the layout seconds or hours (tables in
        // tables in tables...): its words are shown as one plain paragraph.
        litehtml::tstring text;
        doc->root()->get_text(text);
        page = PageMarkup::plain(collapsed(text));
        doc = litehtml::document::createFromUTF8(page.c_str(), &container, &context);
        if (!doc || !doc->root()) return out;
        out.simplified = true;
    }
    int width = std::max(1, static_cast<int>(options.width));
    doc->render(width);
    collectLinks(doc->root(), out, container);
    litehtml::position clip;
    clip.x = 0;
    clip.y = 0;
    clip.width = width;
    clip.height = std::max(1, doc->height());
    doc->draw(0, 0, 0, &clip);
    container.finish();
    out.height = static_cast<float>(doc->height());
    return out;
}

} // namespace engine
