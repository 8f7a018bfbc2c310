#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Runs its body again and again, never finishing. Each round starts in the
/// tick the previous one ended, with its left-over time, so the period
/// stays exact. A body that takes no time runs once per frame.
class RepeatForever : public Action {
public:
    /// A null body gives an action that finishes at its first step.
    static RefPtr<RepeatForever> create(RefPtr<FiniteTimeAction> body);
    void startWithTarget(Node* target) override;
    Ticks step(Ticks dt) override;
    /// Stops the body as well.
    void stop() override;

protected:
    explicit RepeatForever(RefPtr<FiniteTimeAction> body) : body_(std::move(body)) {}

private:
    RefPtr<FiniteTimeAction> body_;
};

} // namespace engine
