#include "engine/touch/TouchDispatcher.h"

#include <algorithm>

#include "engine/node/Node.h"

namespace engine {

void TouchDispatcher::addListener(RefPtr<TouchListener> listener, Node* node) {
    if (!listener || !node || listener->node_) return;
    listener->node_ = node;
    listeners_.push_back(std::move(listener));
}

void TouchDispatcher::removeListenersFor(const Node* node) {
    std::erase_if(listeners_, [&](RefPtr<TouchListener>& l) {
        if (l->node_ != node) return false;
        l->node_ = nullptr;
        return true;
    });
}

void TouchDispatcher::queueBegan(int id, Vec2 p) { queue_.push_back({Phase::Began, id, p}); }
void TouchDispatcher::queueMoved(int id, Vec2 p) { queue_.push_back({Phase::Moved, id, p}); }
void TouchDispatcher::queueEnded(int id, Vec2 p) { queue_.push_back({Phase::Ended, id, p}); }
void TouchDispatcher::queueCancelled(int id, Vec2 p) {
    queue_.push_back({Phase::Cancelled, id, p});
}

bool TouchDispatcher::isTouchActive(int id) const {
    return std::any_of(active_.begin(), active_.end(), [&](const Active& a) { return a.touch.id == id; });
}

TouchDispatcher::Active* TouchDispatcher::active(int id) {
    for (auto& a : active_)
        if (a.touch.id == id) return &a;
    return nullptr;
}

void TouchDispatcher::dispatchQueued(Node* root, bool blocked) {
    if (queue_.empty()) return;
    delivering_.swap(queue_);
    for (const Event& e : delivering_) {
        if (blocked || !root) {
            // Forget the finger so a later move or end is not half-delivered.
            if (e.phase == Phase::Ended || e.phase == Phase::Cancelled)
                std::erase_if(active_, [&](const Active& a) { return a.touch.id == e.id; });
            continue;
        }
        dispatch(root, e);
    }
    delivering_.clear();
}

// Reverse drawing order: children drawn above (z >= 0) from the last, then
// the node itself, then the children drawn below it. Listeners that
// intercept their descendants come before the node's children.
void TouchDispatcher::collect(Node* node, std::vector<RefPtr<TouchListener>>& out) const {
    if (!node->isVisible() || !node->isRunning()) return;
    const auto& own = node->touchListeners();
    for (const auto& l : own)
        if (l->mode() == TouchListener::Mode::OneByOne &&
            static_cast<TouchListenerOneByOne*>(l.get())->interceptsDescendants)
            out.push_back(l);
    const auto& kids = node->sortedChildren();
    size_t firstAbove = 0;
    while (firstAbove < kids.size() && kids[firstAbove]->localZOrder() < 0) ++firstAbove;
    for (size_t i = kids.size(); i > firstAbove; --i) collect(kids[i - 1], out);
    for (const auto& l : own)
        if (l->mode() != TouchListener::Mode::OneByOne ||
            !static_cast<TouchListenerOneByOne*>(l.get())->interceptsDescendants)
            out.push_back(l);
    for (size_t i = firstAbove; i > 0; --i) collect(kids[i - 1], out);
}

void TouchDispatcher::dispatch(Node* root, const Event& e) {
    if (e.phase == Phase::Began) {
        std::erase_if(active_, [&](const Active& a) { return a.touch.id == e.id; });
        active_.push_back({Touch{e.id, e.location, e.location, e.location}, false});
        std::vector<RefPtr<TouchListener>> order;
        collect(root, order);
        Touch touch = active_.back().touch;
        bool swallowed = false;
        for (auto& l : order) {
            if (l->mode() != TouchListener::Mode::OneByOne) continue;
            auto* one = static_cast<TouchListenerOneByOne*>(l.get());
            if (!one->isRegistered() || !one->isEnabled() || !one->onBegan) continue;
            if (!one->node()->isRunning() || !one->node()->isVisibleInTree()) continue;
            if (!one->onBegan(touch)) continue;
            if (!one->isRegistered()) continue;
            one->claimed_.push_back(e.id);
            if (one->swallowTouches && !one->interceptsDescendants) {
                swallowed = true;
                break;
            }
        }
        if (Active* a = active(e.id)) a->swallowed = swallowed;
        if (swallowed) return;
        std::vector<const Touch*> list{&touch};
        for (auto& l : order) {
            if (l->mode() != TouchListener::Mode::AllAtOnce) continue;
            auto* all = static_cast<TouchListenerAllAtOnce*>(l.get());
            if (!all->isRegistered() || !all->isEnabled() || !all->onBegan) continue;
            if (!all->node()->isRunning() || !all->node()->isVisibleInTree()) continue;
            all->onBegan(list);
        }
        return;
    }

    Active* a = active(e.id);
    if (!a) return; // a move or end of a finger we never saw begin
    a->touch.previousLocation = a->touch.location;
    a->touch.location = e.location;
    Touch touch = a->touch;
    bool swallowed = a->swallowed;
    bool finished = e.phase == Phase::Ended || e.phase == Phase::Cancelled;
    if (finished) std::erase_if(active_, [&](const Active& x) { return x.touch.id == e.id; });

    // Claimants, in the order they claimed (registration order is stable).
    std::vector<RefPtr<TouchListener>> snapshot = listeners_;
    for (auto& l : snapshot) {
        if (l->mode() != TouchListener::Mode::OneByOne) continue;
        auto* one = static_cast<TouchListenerOneByOne*>(l.get());
        if (!one->isRegistered() || !one->hasClaimed(e.id)) continue;
        if (finished) std::erase(one->claimed_, e.id);
        const auto& fn = e.phase == Phase::Moved   ? one->onMoved
                         : e.phase == Phase::Ended ? one->onEnded
                                                   : one->onCancelled;
        if (fn) fn(touch);
    }
    if (swallowed) return;
    std::vector<const Touch*> list{&touch};
    for (auto& l : snapshot) {
        if (l->mode() != TouchListener::Mode::AllAtOnce) continue;
        auto* all = static_cast<TouchListenerAllAtOnce*>(l.get());
        if (!all->isRegistered() || !all->isEnabled()) continue;
        if (!all->node()->isRunning() || !all->node()->isVisibleInTree()) continue;
        const auto& fn = e.phase == Phase::Moved   ? all->onMoved
                         : e.phase == Phase::Ended ? all->onEnded
                                                   : all->onCancelled;
        if (fn) fn(list);
    }
}

void TouchDispatcher::stealTouch(TouchListenerOneByOne* thief, int id) {
    Active* a = active(id);
    if (!a) return;
    a->swallowed = true;
    Touch touch = a->touch;
    std::vector<RefPtr<TouchListener>> snapshot = listeners_;
    for (auto& l : snapshot) {
        if (l.get() == thief || l->mode() != TouchListener::Mode::OneByOne) continue;
        auto* one = static_cast<TouchListenerOneByOne*>(l.get());
        if (!one->hasClaimed(id)) continue;
        std::erase(one->claimed_, id);
        if (one->isRegistered() && one->onCancelled) one->onCancelled(touch);
    }
}

void TouchDispatcher::reset() {
    for (auto& l : listeners_) l->node_ = nullptr;
    listeners_.clear();
    queue_.clear();
    active_.clear();
}

} // namespace engine
