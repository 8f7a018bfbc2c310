#pragma once

#include "engine/base/RefPtr.h"
#include "engine/touch/Touch.h"

#include <vector>

namespace engine {

class Node;

/// Queues touches between frames and delivers them at the start of the next
/// frame, top-most drawn node first: a node's children drawn above it come
/// before it. One-by-one listeners are served first; all-at-once listeners
/// then get the touches no one-by-one listener swallowed. A listener whose
/// node is hidden (or has a hidden ancestor) or off stage hears no new touch.
/// A touch's moves and end go to the listeners that heard its beginning, in
/// the order they heard it, as long as they stay registered and on stage.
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

    /// `thief` takes touch `id` over: every other listener hearing it (both
    /// kinds) gets onCancelled and nothing more of it. Safe from inside a
    /// touch handler.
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
        /// Who hears this touch, in the order they heard its beginning.
        std::vector<RefPtr<TouchListener>> hearers;
    };

    void dispatch(Node* root, const Event& e);
    void began(Node* root, const Event& e);
    void deliver(int id, Phase phase, Vec2 location);
    /// Forgets touch `id` without telling anyone (input dropped in a transition).
    void forget(int id);
    void collect(Node* node, std::vector<RefPtr<TouchListener>>& out) const;
    Active* active(int id);

    std::vector<RefPtr<TouchListener>> listeners_;
    std::vector<Event> queue_;
    std::vector<Event> delivering_;
    std::vector<Active> active_;
    // Reused between events so that a steady drag allocates nothing.
    std::vector<RefPtr<TouchListener>> order_;
    std::vector<RefPtr<TouchListener>> scratch_;
    std::vector<const Touch*> single_;
};

} // namespace engine
