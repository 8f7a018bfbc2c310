#include "engine/actions/ActionManager.h"

#include "engine/node/Node.h"

#include <algorithm>

namespace engine {

void ActionManager::add(RefPtr<Action> action, Node* target) {
    if (!action || !target) return;
    action->startWithTarget(target);
    entries_.push_back(Entry{std::move(action), target, frame_, false});
}

void ActionManager::remove(Action* action) {
    for (auto& e : entries_)
        if (!e.removed && e.action.get() == action) {
            e.removed = needsCompact_ = true;
            e.action->stop();
        }
    if (!updating_) compact();
}

void ActionManager::removeAll(const Node* target) {
    for (auto& e : entries_)
        if (!e.removed && e.target == target) {
            e.removed = needsCompact_ = true;
            e.action->stop();
        }
    if (!updating_) compact();
}

void ActionManager::removeByTag(const Node* target, int tag) {
    for (auto& e : entries_)
        if (!e.removed && e.target == target && e.action->tag() == tag) {
            e.removed = needsCompact_ = true;
            e.action->stop();
            break;
        }
    if (!updating_) compact();
}

int ActionManager::count(const Node* target) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.removed && e.target == target;
    }));
}

size_t ActionManager::size() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void ActionManager::update(Ticks dt) {
    updating_ = true;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].addedFrame >= frame_) continue;
        if (!entries_[i].target->isRunning()) continue;
        // The step may start or stop actions (growing the vector) or remove
        // the node: re-index afterwards. While updating, removal only marks
        // entries, so the entry's reference keeps the action alive until the
        // compact() below.
        Ticks left = entries_[i].action->step(dt);
        if (left >= 0 && !entries_[i].removed) {
            entries_[i].removed = needsCompact_ = true;
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    // Erasing releases actions, which may release nodes; do it on a moved-out
    // list so re-entrant calls see a consistent vector.
    std::vector<Entry> dead;
    auto it = std::stable_partition(entries_.begin(), entries_.end(),
                                    [](const Entry& e) { return !e.removed; });
    dead.assign(std::make_move_iterator(it), std::make_move_iterator(entries_.end()));
    entries_.erase(it, entries_.end());
    needsCompact_ = false;
    dead.clear();
}

void ActionManager::reset() {
    std::vector<Entry> dead;
    dead.swap(entries_);
    needsCompact_ = false;
}

} // namespace engine
