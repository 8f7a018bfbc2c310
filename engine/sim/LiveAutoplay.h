#pragma once

#include "engine/sim/AutoplayInput.h"

namespace engine::headless {
class Autoplayer;
}

namespace kuri {

/// `kuri --autoplay`: the built-in player plays in the window while a
/// person watches. Its touches go to the director as one finger of their
/// own, so the mouse and touch screen keep working beside it.
class DesktopAutoplay : public engine::headless::AutoplayInput {
public:
    /// The finger the player's touches use (the mouse and the touch screen
    /// use 0 to DesktopInput::kMaxFingers).
    static constexpr int kFinger = 100;

    /// `player` is not owned; it must outlive this object.
    explicit DesktopAutoplay(engine::headless::Autoplayer& player) : player_(player) {}

    /// The player's turn, before each frame step.
    void beforeFrame();

    int64_t frame() const override;
    bool touchDown(engine::Vec2 point) override;
    bool touchMove(engine::Vec2 point) override;
    bool touchUp(engine::Vec2 point) override;

private:
    engine::headless::Autoplayer& player_;
    bool queued_ = false;
};

} // namespace kuri
