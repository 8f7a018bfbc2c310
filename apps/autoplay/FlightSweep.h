#pragma once

#include <box2d/b2_collision.h>
#include <cstddef>
#include <vector>

struct FlightState;

/// The boxes that a flight's body centres sweep, kSpan steps to a box: what
/// lets two flights be found apart over many steps at once, before any look
/// at single steps.
class FlightSweep {
public:
    /// Steps a box holds.
    static constexpr size_t kSpan = 8;

    FlightSweep() = default;
    /// The boxes of `states` (made once the flight is whole).
    explicit FlightSweep(const std::vector<FlightState>& states);

    /// True when the boxes were made for a flight of `count` states; a flight
    /// whose states changed since (or that has none made) is judged step by step.
    bool covers(size_t count) const { return count_ == count && count > 0; }
    /// A box holding the centres of states `first` to `last` (both included,
    /// `first` <= `last` < the count covered): the boxes of the spans they
    /// are in, put together.
    b2AABB cover(size_t first, size_t last) const;

    /// True when every centre in `a` is further than `reach` from every one
    /// in `b`, in the arithmetic of floats too: a distance of two centres
    /// worked out in floats (b2Distance) is more than `reach`. The slack
    /// it leaves is far above a float's rounding at the sizes of the play.
    static bool farApart(const b2AABB& a, const b2AABB& b, float reach);

private:
    std::vector<b2AABB> boxes_;
    size_t count_ = 0;
};
