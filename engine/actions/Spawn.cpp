/*
 * Steps its unfinished parts with the same dt and keeps its own elapsed count, which decides when
 * the whole is over.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<FiniteTimeAction>> parts) {
    std::erase_if(parts, [](const auto& p) { return !p; });
    Ticks longest = 0;
    for (const auto& p : parts)
        longest = std::max(longest, p->duration());
    return RefPtr<Spawn>::adopt(new Spawn(std::move(parts), longest));
}

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> parts, Ticks duration)
    : FiniteTimeAction(duration), parts_(std::move(parts)) {}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    for (auto& p : parts_)
        p->startWithTarget(target);
}

Ticks Spawn::step(Ticks dt) {
    if (isOver()) return dt;
    elapsed_ += dt;
    for (auto& p : parts_) {
        if (p->isDone()) continue;
        // The part's left-over ticks are dropped; what is handed on is measured against the
        // longest part below.
        p->stepPart(dt);
        // A call may have stopped this spawn or removed the target.
        if (isStopped()) return -1;
    }
    // With no parts the duration is 0, so the first step finishes and returns all of dt.
    if (elapsed_ < duration_) return -1;
    markDone();
    // Parts of 3 and 5 ticks stepped by 6 leave 6 - 5 = 1.
    return elapsed_ - duration_;
}

void Spawn::stop() {
    Action::stop();
    for (auto& p : parts_)
        p->stop();
}

} // namespace engine
