#pragma once

#include "engine/actions/Action.h"

#include <vector>

namespace engine {

/// Runs its parts side by side, all starting together; it lasts as long as
/// the longest part.
class Spawn : public FiniteTimeAction {
public:
    /// Null parts are skipped. Accepts a braced list: create({a, b}).
    static RefPtr<Spawn> create(std::vector<RefPtr<FiniteTimeAction>> parts);
    void startWithTarget(Node* target) override;
    Ticks step(Ticks dt) override;
    /// Stops every part as well.
    void stop() override;

protected:
    Spawn(std::vector<RefPtr<FiniteTimeAction>> parts, Ticks duration);

private:
    std::vector<RefPtr<FiniteTimeAction>> parts_;
    Ticks elapsed_ = 0;
};

} // namespace engine
