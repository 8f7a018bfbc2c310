#pragma once

#include "engine/actions/Action.h"

#include <vector>

namespace engine {

/// Runs its steps one after another. Each step starts in the tick the one
/// before it ends and gets that step's left-over time, so a chain keeps
/// exact time; zero-length steps (calls) run in the frame the step before
/// them ends. A "to" step reads its start value when it starts.
class Sequence : public FiniteTimeAction {
public:
    /// Null steps are skipped. Accepts a braced list: create({a, b, c}).
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> steps);
    void startWithTarget(Node* target) override;
    Ticks step(Ticks dt) override;
    /// Stops the running step as well.
    void stop() override;

protected:
    Sequence(std::vector<RefPtr<FiniteTimeAction>> steps, Ticks duration);

private:
    std::vector<RefPtr<FiniteTimeAction>> steps_;
    size_t current_ = 0;
};

} // namespace engine
