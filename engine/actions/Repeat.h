#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Runs its body `times` times, then finishes. Each round starts in the tick
/// the previous one ended, with its left-over time, so a repeated step
/// keeps exact time; rounds that take no time all run in one step.
class Repeat : public FiniteTimeAction {
public:
    /// A null body, or a count below 1, gives an action that finishes at its
    /// first step without doing anything.
    static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> body, int times);
    void startWithTarget(Node* target) override;
    Ticks step(Ticks dt) override;
    /// Stops the body as well.
    void stop() override;

protected:
    Repeat(RefPtr<FiniteTimeAction> body, int times, Ticks duration)
        : FiniteTimeAction(duration), body_(std::move(body)), times_(times) {}

private:
    RefPtr<FiniteTimeAction> body_;
    int times_;
    int done_ = 0;
};

} // namespace engine
