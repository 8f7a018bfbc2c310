/*
 * Holds one touch between frames: queue() refuses another until step() has emptied the slot, and a
 * move fills the slot but calls nothing on the model.
 */
#include "ModelInput.h"

bool ModelInput::queue(Phase phase, engine::Vec2 point) {
    if (queued_ != Phase::None) return false;
    queued_ = phase;
    at_ = point;
    return true;
}

void ModelInput::step() {
    switch (queued_) {
    case Phase::Down:
        model_.touchBegan(at_);
        break;
    case Phase::Up:
        model_.touchEnded(at_);
        break;
    case Phase::Move:
    case Phase::None:
        break;
    }
    queued_ = Phase::None;
    model_.step();
    ++frame_;
}
