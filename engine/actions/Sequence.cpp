/*
 * Plays steps in order on one target, handing the ticks a finished step leaves over to the next
 * within the same call. A step is started only when its turn comes, so it sees the node as the
 * step before left it.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> steps) {
    std::erase_if(steps, [](const auto& s) { return !s; });
    Ticks total = 0;
    for (const auto& s : steps)
        total += s->duration();
    return RefPtr<Sequence>::adopt(new Sequence(std::move(steps), total));
}

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> steps, Ticks duration)
    : FiniteTimeAction(duration), steps_(std::move(steps)) {}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    if (!steps_.empty()) steps_[0]->startWithTarget(target);
}

Ticks Sequence::step(Ticks dt) {
    if (isOver()) return dt;
    while (current_ < steps_.size()) {
        Ticks left = steps_[current_]->stepPart(dt);
        // A call may have stopped this sequence or removed (and released)
        // the target; then nothing more may be touched.
        if (isStopped()) return -1;
        if (left < 0) return -1;
        // With steps of 3 and 5 ticks, a dt of 4 ends the first with 1 left, which the second gets
        // at once.
        dt = left;
        if (++current_ < steps_.size()) steps_[current_]->startWithTarget(target_);
    }
    markDone();
    return dt;
}

void Sequence::stop() {
    Action::stop();
    // After the last step current_ equals the size, and no step is left to stop.
    if (current_ < steps_.size()) steps_[current_]->stop();
}

} // namespace engine
