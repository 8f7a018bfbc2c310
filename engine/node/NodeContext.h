#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ticks.h"

#include <cstdint>

namespace engine {

class ActionManager;
class Scheduler;
class TouchDispatcher;

/// What a node needs of the frame loop that runs it: the loop's scheduler,
/// actions and touches, its frame count and length, and the design size and
/// content scale of the screen. Nodes reach the loop through this and never
/// name the director, which is the one provider.
class NodeContext {
public:
    virtual Scheduler& scheduler() = 0;
    virtual ActionManager& actionManager() = 0;
    virtual TouchDispatcher& touchDispatcher() = 0;
    virtual Size designSize() const = 0;
    virtual float contentScaleFactor() const = 0;
    /// Frames since the loop started.
    virtual int64_t frame() const = 0;
    virtual Ticks frameInterval() const = 0;

    /// The context of the process's frame loop (the loop is made on first use).
    static NodeContext& current();

protected:
    ~NodeContext() = default;
};

} // namespace engine
