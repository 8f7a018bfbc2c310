#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/node/Scene.h"
#include "engine/sim/AutoplayInput.h"

#include <cstdint>
#include <string_view>

/// The autoplay player's way between plays: it waits for the result
/// screens, closes the popups that come up, and on the summary screen
/// presses retry, or now and then the title button; from the title it now
/// and then visits a collection and comes back, then presses a start
/// button (the large basket now and then). On a first launch it closes the
/// help screen. What it does depends only on the seed and on how many
/// summary screens and titles it has seen, so the same run always goes the
/// same way.
///
/// It presses buttons as a person does: it waits until a screen has
/// settled, finds the button by its picture through the scene tree and
/// touches the centre of it, down in one frame and up in the next.
class KuriNavigator {
public:
    /// Mixes `seed` into the choices of the run.
    void setSeed(uint64_t seed) { seed_ = seed; }
    /// One frame while no play is being played: at most one touch.
    void frame(engine::headless::AutoplayInput& input);

    /// The months a play just started by this navigator is to last (then
    /// 0 until it starts the next): a number from the seed and the play
    /// count, from kShortestPlay to kLongestPlay.
    int takeMonthLimit();
    static constexpr int kShortestPlay = 6, kLongestPlay = 15;

    /// Plays started by a press of retry or of a start button.
    int playsStarted() const { return playsStarted_; }
    /// Summary screens left, title visits and collection visits made.
    int summariesLeft() const { return summaries_; }
    int titleVisits() const { return titles_; }
    int collectionVisits() const { return collections_; }

    /// Frames a screen shows unchanged before the navigator touches it.
    static constexpr int kSettleFrames = 100;

private:
    // What to do on the screen showing now; true when a touch was sent.
    bool act(engine::Scene& scene, engine::headless::AutoplayInput& input);
    // Touches the centre of the top-most usable button showing `picture`;
    // false when there is none.
    bool press(engine::Scene& scene, std::string_view picture,
               engine::headless::AutoplayInput& input);
    // Counts a play begun and draws its length.
    void startedPlay();
    // A number from the seed and `n`, the same every run.
    uint64_t pick(uint64_t n) const;

    uint64_t seed_ = 0;
    // The scene seen settling, and since which frame.
    engine::WeakRef<engine::Scene> scene_;
    engine::Scene* sceneSeen_ = nullptr;
    int64_t steadySince_ = 0;
    // A button that leaves the screen was pressed: nothing more on it.
    bool leaving_ = false;
    // A press whose lift is still to be sent.
    bool lifting_ = false;
    engine::Vec2 liftAt_;
    // The next title is to lead to a collection first; it was visited.
    bool toCollection_ = false;
    bool collectionDone_ = false;
    int playsStarted_ = 0;
    int monthLimit_ = 0;
    int summaries_ = 0;
    int titles_ = 0;
    int collections_ = 0;
};
