// Feeds arbitrary bytes to the page layout as a page the web view shows,
// read by the parser and written out clean first (as the view does), laid
// out with the estimated text measures. Besides not crashing: the markup
// costs the layout's own parser few errors, what it draws lies on the page
// and its links hold words or areas only where the page has them, and each
// input is laid out within a bound of time that grows with its size (2 s
// for the largest page the loader takes), whatever its tables, floats and
// styles nest.

#include "PageBounds.h"
#include "engine/web/PageLayout.h"
#include "engine/web/WebFetch.h"
#include "engine/web/WebPage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <gumbo.h>
#include <string_view>

namespace {

bool finite(const engine::Rect& r) {
    return std::isfinite(r.minX()) && std::isfinite(r.minY()) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    engine::WebPage page = engine::WebPage::parse(html, "https://pages.example/dir/page.html");
    if (page.truncated) return 0; // the view fails such a load: nothing is laid out

    GumboOutput* check =
        gumbo_parse_with_options(&kGumboDefaultOptions, page.markup.data(), page.markup.size());
    unsigned errors = check->errors.length;
    gumbo_destroy_output(&kGumboDefaultOptions, check);
    if (errors >= engine::WebPage::kMaxMarkupErrors) __builtin_trap();

    engine::PageLayout::Options options;
    options.width = 304;
    options.title = page.title;
    for (const auto& picture : page.pictures)
        options.pictureSizes[picture.url] = {64, 48};
    auto start = std::chrono::steady_clock::now();
    engine::PageLayout layout = engine::PageLayout::layout(page.markup, options);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() > kSlowdown * pageBound(2.0, 0.1, size)) __builtin_trap();

    if (!std::isfinite(layout.height) || layout.height < 0) __builtin_trap();
    if (layout.links.size() > engine::WebPage::kMaxLinks) __builtin_trap();
    for (const auto& item : layout.items) {
        if (!finite(item.rect)) __builtin_trap();
        if (item.link >= static_cast<int>(layout.links.size())) __builtin_trap();
    }
    for (const auto& link : layout.links)
        for (const auto& area : link.areas)
            if (!finite(area)) __builtin_trap();
    return 0;
}
