#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/touch/Touch.h"

namespace engine {

class Node;

/// Queues touches between frames and delivers them at the start of the next
/// frame, top-most drawn node first: a node's children drawn above it come
/// before it. One-by-one listeners are served first; all-at-once listeners
/// then get the touches no one-by-one listener swallowed. A listener whose
/// node is hidden (or has a hidden ancestor) or off stage hears no new touch.
class TouchDispatcher {
public:
    void addListener(RefPtr<TouchListener> listener, Node* node);
    void removeListenersFor(const Node* node);
    size_t listenerCount() const { return listeners_.size(); }

    void queueBegan(int id, Vec2 location);
    void queueMoved(int id, Vec2 location);
    void queueEnded(int id, Vec2 location);
    void queueCancelled(int id, Vec2 location);
    bool hasQueued() const { return !queue_.empty(); }

    /// Delivers the queued touches against the scene graph under `root`.
    /// With `blocked` (a transition runs) they are dropped.
    void dispatchQueued(Node* root, bool blocked);

    /// `thief` takes touch `id` over: every other claimant hears
    /// onCancelled and nothing more of it.
    void stealTouch(TouchListenerOneByOne* thief, int id);

    /// The finger `id` is down (tests, the simulator's drag).
    bool isTouchActive(int id) const;

    void reset();

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Event {
        Phase phase;
        int id;
        Vec2 location;
    };
    struct Active {
        Touch touch;
        bool swallowed = false;
    };

    void dispatch(Node* root, const Event& e);
    void collect(Node* node, std::vector<RefPtr<TouchListener>>& out) const;
    Active* active(int id);

    std::vector<RefPtr<TouchListener>> listeners_;
    std::vector<Event> queue_;
    std::vector<Event> delivering_;
    std::vector<Active> active_;
};

} // namespace engine
