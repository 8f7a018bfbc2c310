#pragma once

#include <cstdint>

/// The life of the title's two start buttons, free of nodes: which buttons
/// take part in the landing or the start, how many hops or shakes are done,
/// and when a press may start a play. The title screen moves the nodes.
///
/// Built (waiting above the screen) -> Landing (dropping, hopping) ->
/// Stamping (the tags come down) -> Ready -> Starting (the pressed chestnut
/// shakes and flies; the play is requested once). Only Ready takes a start
/// press, so a second press on either button never requests a second play.
class StartButtons {
public:
    enum class Phase { Built, Landing, Stamping, Ready, Starting };
    enum class Basket { Normal, Large };
    /// Hops of the landing bounce, and steps of the shake before the throw.
    static constexpr int32_t kSteps = 4;

    /// The display is built: both buttons wait to land.
    void drawn();
    /// The title has appeared: true when buttons are due to land (the first
    /// appearance only); the landing begins.
    bool beginLanding();
    /// The drop has ended: the hops start from 0.
    void dropped() { bounceCount_ = 0; }
    /// A hop is back down: true while another hop follows.
    bool hopEnded() { return ++bounceCount_ < kSteps; }
    /// The last hop is down: the flags clear (a later appearance does not
    /// land again) and the tags stamp.
    void landed();
    /// The tags have stamped: the buttons take presses.
    void stamped();
    /// A start press of `basket`: true when it starts a play (ready, and no
    /// start has begun); only the pressed button takes part from then on.
    bool beginStart(Basket basket);

    Phase phase() const { return phase_; }
    /// Whether `basket`'s button takes part in the animation running or due.
    bool animates(Basket basket) const {
        return basket == Basket::Normal ? animateNormal_ : animateLarge_;
    }
    int32_t bounceCount() const { return bounceCount_; }
    /// A start has begun: the title is being left for a play.
    bool isStarting() const { return phase_ == Phase::Starting; }

private:
    Phase phase_ = Phase::Built;
    bool animateNormal_ = false;
    bool animateLarge_ = false;
    int32_t bounceCount_ = 0;
};
