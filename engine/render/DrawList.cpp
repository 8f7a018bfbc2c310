#include "engine/render/DrawList.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

// bl-br and tl-tr horizontal, bl-tl and br-tr vertical, within a fraction
// of a unit.
bool isUpright(const DrawQuad& q) {
    constexpr float kSlack = 1.0f / 256;
    auto same = [](float a, float b) { return std::fabs(a - b) <= kSlack; };
    const Vec2* p = q.corners;
    return same(p[0].y, p[1].y) && same(p[2].y, p[3].y) && same(p[0].x, p[3].x) &&
           same(p[1].x, p[2].x);
}

// Frames are numbered across all lists, so a range recorded in a list that
// is gone can never match a new list that took its place. A list takes its
// numbers in blocks: a frame then costs no atomic operation.
std::atomic<uint64_t> gFrames{0};
constexpr uint64_t kFrameBlock = 1 << 16;

} // namespace

void DrawList::clear() {
    previous_.swap(quads_);
    quads_.clear();
    drawing_ = nullptr;
    rewriting_ = false;
    rewriteAt_ = rewriteEnd_ = 0;
    // Quads cut after their nodes drew them no longer lie where those
    // nodes recorded them.
    previousFrame_ = cut_ ? kNoFrame : frame_;
    cut_ = false;
    if (++frame_ >= frameBlockEnd_) {
        frame_ = gFrames.fetch_add(kFrameBlock, std::memory_order_relaxed) + 1;
        frameBlockEnd_ = frame_ + kFrameBlock - 1;
    }
}

void DrawList::invalidateRanges() {
    ++revision_;
}

bool DrawList::clipX(size_t first, float minX, float maxX) {
    cut_ = true;
    bool exact = true;
    auto out = quads_.begin() + static_cast<std::ptrdiff_t>(std::min(first, quads_.size()));
    for (auto in = out; in != quads_.end(); ++in) {
        DrawQuad q = *in;
        float lo = q.corners[0].x, hi = lo;
        for (const Vec2& c : q.corners) {
            lo = std::min(lo, c.x);
            hi = std::max(hi, c.x);
        }
        // Nothing of it inside: it goes. One without width (a screen folded
        // flat) stays where it touches the band.
        if (hi < minX || lo > maxX || (lo < hi && (hi <= minX || lo >= maxX))) continue;
        if (lo < minX || hi > maxX) {
            if (isUpright(q)) {
                // u runs from the left side (bl, tl) to the right one (br, tr).
                float x0 = q.corners[0].x, x1 = q.corners[1].x;
                float cut0 = std::clamp(x0, minX, maxX), cut1 = std::clamp(x1, minX, maxX);
                float du = (q.u1 - q.u0) / (x1 - x0);
                float u0 = q.u0 + (cut0 - x0) * du, u1 = q.u0 + (cut1 - x0) * du;
                q.corners[0].x = q.corners[3].x = cut0;
                q.corners[1].x = q.corners[2].x = cut1;
                q.u0 = u0;
                q.u1 = u1;
            } else {
                exact = false;
            }
        }
        *out++ = q;
    }
    quads_.erase(out, quads_.end());
    return exact;
}

} // namespace engine
