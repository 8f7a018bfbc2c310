#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <functional>
#include <vector>

namespace engine {

class Node;

/// How far from the design origin a touch may lie on either axis. Touches
/// are clamped to it when queued, so that game code may turn any difference
/// of two touch points into an int.
inline constexpr float kTouchLimit = 100000;

/// `p` with each axis clamped to +-kTouchLimit (NaN becomes 0).
Vec2 clampTouchPoint(Vec2 p);

/// One finger. Locations are design units, origin bottom-left, y up.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

/// A touch listener attached to a node (scene-graph priority: the top-most
/// drawn node hears first).
class TouchListener : public Ref {
public:
    enum class Mode { OneByOne, AllAtOnce };
    Mode mode() const { return mode_; }
    Node* node() const { return node_; }
    bool isRegistered() const { return node_ != nullptr; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

protected:
    explicit TouchListener(Mode mode) : mode_(mode) {}

private:
    friend class TouchDispatcher;
    Mode mode_;
    Node* node_ = nullptr;
    bool enabled_ = true;
};

/// Hears one touch at a time. onBegan answers whether it claims the touch;
/// only a claimant hears that touch's moves and end. With swallowing, a
/// claimed touch reaches no listener below.
class TouchListenerOneByOne : public TouchListener {
public:
    static RefPtr<TouchListenerOneByOne> create();

    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    /// The touch was taken away (another listener stole it) or the system
    /// cancelled it.
    std::function<void(const Touch&)> onCancelled;
    bool swallowTouches = false;
    /// Hears each touch before the listeners of its node's descendants, and
    /// may later steal it from them (a scroll view over its buttons). It must
    /// not swallow in onBegan.
    bool interceptsDescendants = false;

    bool hasClaimed(int touchId) const;

private:
    friend class TouchDispatcher;
    TouchListenerOneByOne() : TouchListener(Mode::OneByOne) {}
    std::vector<int> claimed_;
};

/// Hears every touch that no one-by-one listener swallowed.
class TouchListenerAllAtOnce : public TouchListener {
public:
    static RefPtr<TouchListenerAllAtOnce> create();
    using Handler = std::function<void(const std::vector<const Touch*>&)>;
    Handler onBegan, onMoved, onEnded, onCancelled;

private:
    TouchListenerAllAtOnce() : TouchListener(Mode::AllAtOnce) {}
};

} // namespace engine
