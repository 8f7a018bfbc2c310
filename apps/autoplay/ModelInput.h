#pragma once

#include "Model/PlayModel.h"
#include "engine/sim/AutoplayInput.h"

/// Plays a PlayModel with no screen: a player's touches reach the model at
/// the start of the next frame, as the play screen gets them, and then the
/// model runs that frame (PlayModel::step()).
class ModelInput : public engine::headless::AutoplayInput {
public:
    explicit ModelInput(PlayModel& model) : model_(model) {}

    /// The frame about to run (0 before the first step()).
    int64_t frame() const override { return frame_; }
    bool touchDown(engine::Vec2 point) override { return queue(Phase::Down, point); }
    bool touchMove(engine::Vec2 point) override { return queue(Phase::Move, point); }
    bool touchUp(engine::Vec2 point) override { return queue(Phase::Up, point); }

    /// One frame: the touch queued for it, then the model's step.
    void step();

private:
    enum class Phase { None, Down, Move, Up };
    bool queue(Phase phase, engine::Vec2 point);

    PlayModel& model_;
    Phase queued_ = Phase::None;
    engine::Vec2 at_;
    int64_t frame_ = 0;
};
