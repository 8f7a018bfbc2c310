#pragma once

#include "FlingPlanner.h"
#include "Model/PlayView.h"
#include "engine/base/Geometry.h"
#include "engine/sim/AutoplayInput.h"

#include <array>
#include <cstdint>
#include <vector>

/// The autoplay player's hands on a play, whatever shows it (the play
/// screen, or a PlayModel with no screen at all). While the play is in the
/// middle of a month, it picks a chestnut (ripe ones first, the most
/// valuable first; then over-ripe ones, which still pay and keep the
/// combo; then fakes), predicts every fling the chestnut allows with the
/// play's rules and plays the one that lands nearest the middle of the
/// basket, or for a fake the one that lands furthest past it (a missed fake
/// costs nothing; one left hanging blocks its spot for the rest of the
/// play), as a person would: a touch on the chestnut, a move and a lift
/// whose direction gives the chosen angle, one touch a frame. It also taps
/// the how-to panel's OK button when that panel is up.
///
/// It never throws a chestnut that would land after the month ends (that one
/// would not count), keeps its chestnuts' flights apart so none knocks
/// another off course, and holds the rest once the month's money (with what
/// is still in the air) has reached the quota, for the next month. A play
/// given a month limit lets the month after its last go by, so the play ends.
///
/// It reads the play through its PlayView and writes nothing but touches, and it uses no
/// clock and no randomness, so the same run always plays the same way.
class FlingPlayer {
public:
    /// Starts on a new play (`play` may be null: nothing to play yet), to
    /// last `monthLimit` months (0: as long as it can), whose physics
    /// steps last `step` seconds.
    void reset(const PlayView* play, int monthLimit, float step);
    /// One frame of `play`: at most one touch through `input`.
    void frame(engine::headless::AutoplayInput& input, const PlayView& play);
    /// Gives up the gesture in progress (the play went away).
    void dropGesture();

    /// Flings played so far.
    int flings() const { return flings_; }
    /// Times a flight left its prediction (it met something) and was
    /// predicted again from where it was.
    int repredictions() const { return repredictions_; }
    /// Judges every throw on its simulated flight, none on its free-fall
    /// estimate alone: slower, and the same decisions (what tests check).
    void setExhaustive(bool exhaustive) { exhaustive_ = exhaustive; }
    /// Flights simulated in a world so far for throws it judged (a flight
    /// free of the walls is taken from its estimate instead).
    int64_t simulatedFlights() const { return simulated_; }

    /// Where a scan of a flight's states for the step that judges it
    /// stopped (-1: they ran out first; kUnscanned: not scanned yet), and
    /// whether that step settles the landing.
    struct Scan {
        static constexpr int64_t kUnscanned = -2;
        int64_t step = kUnscanned;
        bool sure = true;
    };
    /// Scans kept for each flight and estimate: one for each step a scan
    /// may start from (as the checks fall on the frames and the physics step).
    static constexpr size_t kScanStarts = 4;

private:
    // One way of throwing: the velocity it gives and the drag that makes it.
    struct Option {
        b2Vec2 velocity;
        // Drag vectors in design units, longest first.
        std::array<engine::Vec2, 3> drags;
    };
    // A body in the air and where it is going.
    struct Tracked {
        // The chestnut's index in the play.
        size_t kuri = 0;
        const void* body = nullptr;
        // The frame before which the body was at flight.states[0].
        int64_t origin = 0;
        Flight flight;
        // The last frame in which its landing can be judged.
        int64_t lastCheck = 0;
        // Money it brings when it lands in the basket (0: not ours to count).
        int value = 0;
    };
    // The flights a chestnut can take from where it hangs now: each one's
    // estimate, and its simulated flight once a throw needed it (no states
    // before), so that no throw is simulated twice.
    struct Choices {
        b2Vec2 start{-1000, -1000};
        std::vector<FlightEstimate> estimates;
        std::vector<Flight> flights;
        // Each option's scans for its landing, its estimate's first, then
        // its flight's; and how many of its estimate's states are surely
        // above the ground line.
        std::vector<std::array<Scan, 2 * kScanStarts>> scans;
        std::vector<size_t> aloft;
        // The options, those whose estimate lands nearest the basket's middle
        // first (`order`) or furthest from it first (`awayOrder`, for a throw
        // away): the best throw is found early and rules out the rest.
        std::vector<size_t> order, awayOrder;
    };
    struct Touch {
        enum class Phase { Down, Move, Up } phase;
        engine::Vec2 point;
    };
    // A candidate throw.
    struct Pick {
        int index = -1;
        int option = -1;
        engine::Vec2 down, up;
        int value = 0;
        int urgency = 0;
        bool clean = false;
        float offCentre = 0;
        // The frame of the lift, the last frame its landing can be judged in,
        // and where the body starts.
        int64_t origin = 0;
        int64_t lastCheck = 0;
        b2Vec2 start{0, 0};
    };

    static const std::vector<Option>& options();
    // Sends the next touch of the gesture in progress; false when there is none.
    bool continueGesture(engine::headless::AutoplayInput& driver, const PlayView& play);
    // Follows the bodies in the air: drops the landed ones, re-predicts those
    // that left their course, takes in bodies it did not throw.
    void trackFlights(const PlayView& play, int64_t now);
    // The best throw available now, if any (index -1 when none).
    Pick choose(const PlayView& play, int64_t now);
    bool pressHowto(engine::headless::AutoplayInput& driver, const PlayView& play);
    Choices& choicesFor(size_t index, b2Vec2 start);
    const Flight& flightOf(Choices& choices, size_t option);
    // A point of the chestnut's hit box that no earlier pickable chestnut covers.
    bool touchPoint(const PlayView& play, size_t index, engine::Vec2& point) const;
    bool apartFromOthers(const Flight& flight, int64_t origin, int64_t lastCheck) const;
    // True when a fling lifted at `origin` surely comes too near a flight in
    // the air (apartFromOthers would say no), judged on the part of its
    // estimate that is sure, before it comes down (its first `aloft` states).
    bool surelyMeetsOthers(const FlightEstimate& estimate, size_t aloft, int64_t origin) const;

    FlingPlanner planner_;
    float left_ = 0, right_ = 0;
    std::vector<Choices> choices_;
    std::vector<Tracked> tracked_;
    std::vector<Touch> gesture_;
    size_t gestureNext_ = 0;
    // The chestnut whose fling the gesture in progress plays (-1: none), and the throw.
    int throwing_ = -1;
    Pick current_;
    // The frame of the last call, to notice when autoplay was switched off.
    int64_t lastFrame_ = -2;
    int flings_ = 0;
    int repredictions_ = 0;
    // Months this play is to last (0: as long as it can), the months of it
    // begun so far and the calendar month last seen.
    int monthLimit_ = 0;
    int monthsBegun_ = 0;
    int monthSeen_ = 0;
    bool exhaustive_ = false;
    int64_t simulated_ = 0;
};
