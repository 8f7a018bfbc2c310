// What input at the limits costs: web pages up to the 2 MiB a fetch keeps
// (parsed on a loader thread, never the frame loop), nested past the limit,
// nested to it again and again, and flat; and a picture whose header claims
// 30000 x 30000 pixels, refused from its header.

#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/platform/Log.h"
#include "engine/render/ImageDecoder.h"
#include "engine/web/WebFetch.h"
#include "engine/web/WebPage.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// `open` repeated to just under the fetch's limit.
std::string pageOf(std::string_view open) {
    std::string html = "<title>Limit</title><a href=/first>First</a>";
    while (html.size() + open.size() < engine::kWebMaxBodyBytes)
        html += open;
    return html;
}

void parse(benchmark::State& state, std::string_view open) {
    const std::string html = pageOf(open);
    for (auto _ : state) {
        engine::WebPage page = engine::WebPage::parse(html, "http://h/");
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
}

void BM_WebPageNestedDivs(benchmark::State& state) {
    parse(state, "<div>");
}
void BM_WebPageNestedLinksAndSpans(benchmark::State& state) {
    parse(state, "<a href=x><span>");
}
// Nested just short of the limit, closed, and again: read to the end.
void BM_WebPageNestedToTheLimitAgainAndAgain(benchmark::State& state) {
    std::string open;
    for (int i = 0; i < engine::WebPage::kMaxNesting - 8; ++i)
        open += "<div>";
    for (int i = 0; i < engine::WebPage::kMaxNesting - 8; ++i)
        open += "</div>";
    parse(state, open);
}
void BM_WebPageFlatLinks(benchmark::State& state) {
    parse(state, "<p><a href=x>x</a></p>");
}

void BM_PictureClaiming30000Square(benchmark::State& state) {
    engine::setLogEcho(false);
    if (!engine::sdl::SdlImageDecoder::install()) {
        state.SkipWithError("no picture decoder");
        return;
    }
    std::ifstream in(KURI_SOURCE_DIR "/tests/fuzz/corpus/fuzz_picture/claims-30000.png",
                     std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    for (auto _ : state) {
        engine::DecodedImage image;
        std::string error;
        bool ok = engine::decodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                      image, error);
        if (ok) state.SkipWithError("a picture claiming 30000 x 30000 pixels was decoded");
        benchmark::DoNotOptimize(image);
    }
    engine::sdl::SdlImageDecoder::uninstall();
}

} // namespace

BENCHMARK(BM_WebPageNestedDivs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebPageNestedLinksAndSpans)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebPageNestedToTheLimitAgainAndAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebPageFlatLinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureClaiming30000Square)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
