#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Ticks.h"

#include <vector>

namespace engine {

class Node;

/// Runs every action of every node, in the order they were started. An
/// action steps only while its node is on stage; it is released when it
/// finishes or is removed.
class ActionManager {
public:
    /// Starts `action` on `target`; its first step comes in the next frame.
    void add(RefPtr<Action> action, Node* target);
    void remove(Action* action);
    void removeAll(const Node* target);
    void removeByTag(const Node* target, int tag);
    int count(const Node* target) const;
    size_t size() const;

    void beginFrame(int64_t frame) { frame_ = frame; }
    void update(Ticks dt);
    void reset();

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;
        int64_t addedFrame;
        bool removed;
    };
    void compact();

    std::vector<Entry> entries_;
    int64_t frame_ = 0;
    bool updating_ = false;
    bool needsCompact_ = false;
};

} // namespace engine
