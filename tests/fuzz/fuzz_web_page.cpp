// Feeds arbitrary bytes to the web page parser as a page from a fixed base.
// Besides not crashing or overflowing the stack on any nesting: what it
// keeps stays within its limits, every block names a kept link or picture,
// and the nesting scan never lets the parser build a tree much deeper than
// the limit. Each input is parsed within a bound of time and of the
// parser's memory that grows with its size: 1 s and 64 MB for the largest
// page the loader takes (2 MiB), whatever the page holds.

#include "PageBounds.h"
#include "engine/web/NestingScan.h"
#include "engine/web/WebFetch.h"
#include "engine/web/WebPage.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <gumbo.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The deepest element of the parser's tree, counted without recursion.
size_t treeDepth(const GumboNode* root) {
    size_t deepest = 0;
    std::vector<std::pair<const GumboNode*, size_t>> stack{{root, 1}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, depth);
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) continue;
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            stack.push_back({static_cast<const GumboNode*>(children.data[i]), depth + 1});
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    engine::WebPage::ParseCost cost;
    auto start = std::chrono::steady_clock::now();
    engine::WebPage page =
        engine::WebPage::parse(html, "https://pages.example/dir/page.html", &cost);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() > kSlowdown * pageBound(1.0, 0.05, size)) __builtin_trap();
    if (static_cast<double>(cost.peakParserBytes) > pageBound(64e6, 1e6, size)) __builtin_trap();
    for (const auto& link : page.links)
        if (link.text.size() > engine::WebPage::kMaxTextBytes) __builtin_trap();
    if (page.links.size() > engine::WebPage::kMaxLinks) __builtin_trap();
    if (page.pictures.size() > engine::WebPage::kMaxPictures) __builtin_trap();
    if (page.texts.size() > engine::WebPage::kMaxTexts) __builtin_trap();
    for (const auto& block : page.blocks) {
        using Kind = engine::WebPage::Block::Kind;
        size_t count = block.kind == Kind::Link      ? page.links.size()
                       : block.kind == Kind::Picture ? page.pictures.size()
                                                     : page.texts.size();
        if (block.index >= count) __builtin_trap();
    }
    for (const auto& text : page.texts)
        if (text.text.empty() || text.text.size() > engine::WebPage::kMaxTextBytes)
            __builtin_trap();

    const size_t length = engine::nestingLimitedLength(html, engine::WebPage::kMaxNesting);
    if (length > size || page.truncated != (length < size)) __builtin_trap();
    // Elements the page never wrote (html, body, a table's rows) add a few
    // levels to each counted one at most.
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, html.data(), length);
    if (!output) return 0;
    size_t depth = treeDepth(output->root);
    gumbo_destroy_output(&options, output);
    if (depth > size_t{8} * engine::WebPage::kMaxNesting) __builtin_trap();
    return 0;
}
