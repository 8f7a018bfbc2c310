#pragma once

#include "engine/sim/AutoplayInput.h"

namespace engine::headless {

class Autoplayer;

/// The built-in player in a live game (`kuri --autoplay`, the browser's
/// autoplay): it plays in real time while a person watches. Its touches go
/// to the director as one finger of their own, so the mouse and touch
/// screen keep working beside it.
class LiveAutoplay : public AutoplayInput {
public:
    /// The finger the player's touches use (a person's fingers use small
    /// ids from 0).
    static constexpr int kFinger = 100;

    /// `player` is not owned; it must outlive this object.
    explicit LiveAutoplay(Autoplayer& player) : player_(player) {}

    /// The player's turn, before each frame step.
    void beforeFrame();

    int64_t frame() const override;
    bool touchDown(Vec2 point) override;
    bool touchMove(Vec2 point) override;
    bool touchUp(Vec2 point) override;

private:
    Autoplayer& player_;
    bool queued_ = false;
};

} // namespace engine::headless
