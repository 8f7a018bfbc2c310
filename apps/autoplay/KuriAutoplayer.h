#pragma once

#include "FlingPlayer.h"
#include "KuriNavigator.h"
#include "engine/base/RefPtr.h"
#include "engine/node/Node.h"
#include "engine/sim/Autoplayer.h"

/// The player behind kuri-sim's `autoplay on` and `kuri --autoplay`. While
/// the running screen shows a play (a PlayView) it plays it with its
/// FlingPlayer; between plays it goes on through the screens in between
/// (KuriNavigator).
///
/// A play it started itself from a result or title screen lasts as many
/// months as its navigator gave it (it then lets a month go by and the play
/// ends), so that one process goes through play after play: it would
/// otherwise clear every month. A play it finds open plays as long as it
/// can.
class KuriAutoplayer : public engine::headless::Autoplayer {
public:
    void frame(engine::headless::AutoplayInput& driver) override;

    /// Flings played so far.
    int flings() const { return player_.flings(); }
    /// Times a flight left its prediction and was predicted again.
    int repredictions() const { return player_.repredictions(); }
    /// The player between plays (result screens, title, collections).
    KuriNavigator& navigator() { return navigator_; }
    /// See FlingPlayer::setExhaustive.
    void setExhaustive(bool exhaustive) { player_.setExhaustive(exhaustive); }
    /// Flights simulated in a world so far for throws it judged (a flight
    /// free of the walls is taken from its estimate instead).
    int64_t simulatedFlights() const { return player_.simulatedFlights(); }

private:
    // The screen showing the play, to notice a new one at the same address.
    engine::WeakRef<engine::Node> screen_;
    engine::Node* screenSeen_ = nullptr;
    FlingPlayer player_;
    KuriNavigator navigator_;
};
