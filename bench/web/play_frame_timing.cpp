// The steady play frame timed without a benchmark library, so that the
// same program runs natively and in the browser (bench/web/figures.mjs runs
// both, one after the other): blocks of ten seconds of frames, and the median
// block's time per frame printed as "game_ns N".
#include "support/PlayFrameFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    // Blocks long enough that a browser's coarse clock (tens of microseconds)
    // blurs a frame by a few nanoseconds only.
    constexpr int kBlocks = 100, kBlock = 600;
    const char* resources = argc > 1 ? argv[1] : KURI_RESOURCE_DIR;
    kuri::bench::PlayFrameFixture play;
    if (!play.open(resources)) {
        std::fprintf(stderr, "play_frame_timing: no play screen (resources: %s)\n", resources);
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    // Two seconds of frames first: a browser compiles a module's hot code
    // again, optimised, only once it has run a while (as a play's frames
    // do long before they are steady).
    for (auto until = Clock::now() + std::chrono::seconds(2); Clock::now() < until;)
        for (int i = 0; i < kBlock; ++i)
            play.frame();
    std::vector<double> perFrame;
    perFrame.reserve(kBlocks);
    for (int b = 0; b < kBlocks; ++b) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i)
            play.frame();
        auto t1 = Clock::now();
        perFrame.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / kBlock);
    }
    auto mid = perFrame.begin() + kBlocks / 2;
    std::nth_element(perFrame.begin(), mid, perFrame.end());
    std::printf("game_ns %.1f quads %zu\n", *mid, play.quads());
    return 0;
}
