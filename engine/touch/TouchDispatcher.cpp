#include "engine/touch/TouchDispatcher.h"

#include "engine/node/Node.h"

#include <algorithm>

namespace engine {

namespace {

TouchListenerOneByOne* asOneByOne(TouchListener* l) {
    return l->mode() == TouchListener::Mode::OneByOne ? static_cast<TouchListenerOneByOne*>(l)
                                                      : nullptr;
}

bool contains(const std::vector<RefPtr<TouchListener>>& list, const TouchListener* l) {
    return std::any_of(list.begin(), list.end(), [&](const auto& x) { return x.get() == l; });
}

// A listener may hear a touch only while its node is on stage.
bool onStage(const TouchListener* l) {
    return l->isRegistered() && l->node()->isRunning();
}

} // namespace

void TouchDispatcher::addListener(RefPtr<TouchListener> listener, Node* node) {
    if (!listener || !node || listener->node_) return;
    listener->node_ = node;
    listeners_.push_back(std::move(listener));
}

void TouchDispatcher::removeListenersFor(const Node* node) {
    std::erase_if(listeners_, [&](RefPtr<TouchListener>& l) {
        if (l->node_ != node) return false;
        l->node_ = nullptr;
        // A listener registered again later must not inherit old claims.
        if (auto* one = asOneByOne(l.get())) one->claimed_.clear();
        for (auto& a : active_)
            std::erase(a.hearers, l);
        return true;
    });
}

void TouchDispatcher::queueBegan(int id, Vec2 p) {
    queue_.push_back({Phase::Began, id, clampTouchPoint(p)});
}
void TouchDispatcher::queueMoved(int id, Vec2 p) {
    queue_.push_back({Phase::Moved, id, clampTouchPoint(p)});
}
void TouchDispatcher::queueEnded(int id, Vec2 p) {
    queue_.push_back({Phase::Ended, id, clampTouchPoint(p)});
}
void TouchDispatcher::queueCancelled(int id, Vec2 p) {
    queue_.push_back({Phase::Cancelled, id, clampTouchPoint(p)});
}

bool TouchDispatcher::isTouchActive(int id) const {
    return std::any_of(active_.begin(), active_.end(),
                       [&](const Active& a) { return a.touch.id == id; });
}

TouchDispatcher::Active* TouchDispatcher::active(int id) {
    for (auto& a : active_)
        if (a.touch.id == id) return &a;
    return nullptr;
}

void TouchDispatcher::forget(int id) {
    Active* a = active(id);
    if (!a) return;
    for (auto& l : a->hearers)
        if (auto* one = asOneByOne(l.get())) std::erase(one->claimed_, id);
    std::erase_if(active_, [&](const Active& x) { return x.touch.id == id; });
}

void TouchDispatcher::dispatchQueued(Node* root, bool blocked) {
    if (queue_.empty()) return;
    delivering_.swap(queue_);
    for (const Event& e : delivering_) {
        if (blocked || !root) {
            // Nothing is delivered; a finger lifted meanwhile is forgotten so
            // that its claims do not leak into the next touch with its id.
            if (e.phase != Phase::Moved) forget(e.id);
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
    for (const auto& l : own) {
        auto* one = asOneByOne(l.get());
        if (one && one->interceptsDescendants) out.push_back(l);
    }
    const auto& kids = node->sortedChildren();
    size_t firstAbove = 0;
    while (firstAbove < kids.size() && kids[firstAbove]->localZOrder() < 0)
        ++firstAbove;
    for (size_t i = kids.size(); i > firstAbove; --i)
        collect(kids[i - 1], out);
    for (const auto& l : own) {
        auto* one = asOneByOne(l.get());
        if (!one || !one->interceptsDescendants) out.push_back(l);
    }
    for (size_t i = firstAbove; i > 0; --i)
        collect(kids[i - 1], out);
}

void TouchDispatcher::dispatch(Node* root, const Event& e) {
    if (e.phase == Phase::Began) {
        began(root, e);
    } else {
        deliver(e.id, e.phase, e.location);
    }
}

void TouchDispatcher::began(Node* root, const Event& e) {
    // A finger that begins again without having ended: end the old touch
    // for whoever heard it, so that no one mixes the two.
    if (active(e.id)) deliver(e.id, Phase::Cancelled, e.location);
    active_.push_back({Touch{e.id, e.location, e.location, e.location}, false, {}});
    const Touch touch = active_.back().touch;

    order_.clear();
    collect(root, order_);
    bool swallowed = false;
    for (auto& l : order_) {
        auto* one = asOneByOne(l.get());
        if (!one || !one->isEnabled() || !one->onBegan) continue;
        // An earlier handler may have hidden or removed this node.
        if (!onStage(one) || !one->node()->isVisibleInTree()) continue;
        if (!one->onBegan(touch)) continue;
        if (one->swallowTouches && !one->interceptsDescendants) swallowed = true;
        // A handler that removed its own node claims nothing, but its
        // answer still stops the touch when it swallows.
        if (Active* a = active(e.id); a && one->isRegistered()) {
            one->claimed_.push_back(e.id);
            a->hearers.push_back(l);
        }
        if (swallowed) break;
    }
    Active* a = active(e.id);
    if (!a) return;
    a->swallowed = swallowed;
    if (swallowed) return;

    single_.assign(1, &touch);
    for (auto& l : order_) {
        if (l->mode() != TouchListener::Mode::AllAtOnce || !l->isEnabled()) continue;
        if (!onStage(l.get()) || !l->node()->isVisibleInTree()) continue;
        if (Active* cur = active(e.id))
            cur->hearers.push_back(l);
        else
            break; // the touch was taken over meanwhile
        auto* all = static_cast<TouchListenerAllAtOnce*>(l.get());
        if (all->onBegan) all->onBegan(single_);
    }
    order_.clear();
    single_.clear();
}

void TouchDispatcher::deliver(int id, Phase phase, Vec2 location) {
    Active* a = active(id);
    if (!a) return; // a move or end of a finger we never saw begin
    a->touch.previousLocation = a->touch.location;
    a->touch.location = location;
    const Touch touch = a->touch;
    const bool finished = phase == Phase::Ended || phase == Phase::Cancelled;

    scratch_.assign(a->hearers.begin(), a->hearers.end());
    for (auto& l : scratch_) {
        // Re-checked each time: a handler may have stolen the touch.
        Active* cur = active(id);
        if (!cur || !contains(cur->hearers, l.get())) continue;
        auto* one = asOneByOne(l.get());
        if (finished) {
            std::erase(cur->hearers, l);
            if (one) std::erase(one->claimed_, id);
        }
        if (!onStage(l.get()) || !l->isEnabled()) continue;
        if (one) {
            const auto& fn = phase == Phase::Moved   ? one->onMoved
                             : phase == Phase::Ended ? one->onEnded
                                                     : one->onCancelled;
            if (fn) fn(touch);
        } else {
            auto* all = static_cast<TouchListenerAllAtOnce*>(l.get());
            const auto& fn = phase == Phase::Moved   ? all->onMoved
                             : phase == Phase::Ended ? all->onEnded
                                                     : all->onCancelled;
            single_.assign(1, &touch);
            if (fn) fn(single_);
        }
    }
    scratch_.clear();
    single_.clear();
    if (finished) std::erase_if(active_, [&](const Active& x) { return x.touch.id == id; });
}

void TouchDispatcher::stealTouch(TouchListenerOneByOne* thief, int id) {
    Active* a = active(id);
    if (!a) return;
    a->swallowed = true;
    std::vector<RefPtr<TouchListener>> victims;
    std::erase_if(a->hearers, [&](RefPtr<TouchListener>& l) {
        if (l.get() == thief) return false;
        victims.push_back(l);
        return true;
    });
    const Touch touch = a->touch;
    const std::vector<const Touch*> list{&touch};
    for (auto& l : victims) {
        auto* one = asOneByOne(l.get());
        if (one) std::erase(one->claimed_, id);
        if (!onStage(l.get()) || !l->isEnabled()) continue;
        if (one) {
            if (one->onCancelled) one->onCancelled(touch);
        } else if (auto* all = static_cast<TouchListenerAllAtOnce*>(l.get()); all->onCancelled) {
            all->onCancelled(list);
        }
    }
}

void TouchDispatcher::reset() {
    for (auto& l : listeners_) {
        l->node_ = nullptr;
        if (auto* one = asOneByOne(l.get())) one->claimed_.clear();
    }
    listeners_.clear();
    queue_.clear();
    active_.clear();
    order_.clear();
    scratch_.clear();
}

} // namespace engine
