#include "FlightSweep.h"

#include "FlingPlanner.h"

#include <algorithm>

namespace {

// Far more than a float's rounding of a distance between two centres of a
// play (tens of metres at most), and little enough to reject nearly as many
// pairs as an exact bound would.
constexpr float kSlack = 1e-3f;

} // namespace

FlightSweep::FlightSweep(const std::vector<FlightState>& states) : count_(states.size()) {
    boxes_.reserve((states.size() + kSpan - 1) / kSpan);
    for (size_t first = 0; first < states.size(); first += kSpan) {
        const size_t end = std::min(states.size(), first + kSpan);
        b2AABB box{states[first].position, states[first].position};
        for (size_t j = first + 1; j < end; ++j) {
            box.lowerBound = b2Min(box.lowerBound, states[j].position);
            box.upperBound = b2Max(box.upperBound, states[j].position);
        }
        boxes_.push_back(box);
    }
}

b2AABB FlightSweep::cover(size_t first, size_t last) const {
    b2AABB box = boxes_[first / kSpan];
    for (size_t k = first / kSpan + 1; k <= last / kSpan; ++k)
        box.Combine(boxes_[k]);
    return box;
}

bool FlightSweep::farApart(const b2AABB& a, const b2AABB& b, float reach) {
    const float gapX = std::max(b.lowerBound.x - a.upperBound.x, a.lowerBound.x - b.upperBound.x);
    const float gapY = std::max(b.lowerBound.y - a.upperBound.y, a.lowerBound.y - b.upperBound.y);
    return std::max(gapX, gapY) > reach + kSlack;
}
