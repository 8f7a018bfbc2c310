#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Ticks.h"
#include "engine/director/View.h"
#include "engine/node/NodeContext.h"
#include "engine/node/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/scheduler/Scheduler.h"

#include <atomic>
#include <memory>
#include <string_view>

namespace engine {

class MainThreadQueue;
class TouchDispatcher;

enum class TransitionKind {
    None,
    /// 0.5 s horizontal flip: the outgoing screen folds to its vertical
    /// centre line, then the incoming one unfolds.
    Flip,
    /// 0.5 s fade through black.
    Fade,
};

/// Runs the frame loop and owns the running scene, the scheduler, the
/// action manager and the touch dispatcher.
///
/// One frame, in order: queued input, the main-thread queue (the work
/// posted before the frame began), scheduled callbacks, actions, a pending
/// scene change, then the draw list.
///
/// Scene changes take effect at the end of the frame that asked for them.
/// Callback order for a change with a transition: incoming onEnter(),
/// outgoing onExitTransitionDidStart(); when the transition ends: outgoing
/// onExit() and cleanup() (then it is released), incoming
/// onEnterTransitionDidFinish(). Without a transition: outgoing onExit() and
/// cleanup(), incoming onEnter() and onEnterTransitionDidFinish(). A change
/// asked for during a transition cuts it short: at the end of that frame
/// the transition finishes (with its callbacks), then the new change begins.
class Director final : public NodeContext {
public:
    static Director& instance() {
        Director* d = instance_.load(std::memory_order_acquire);
        return d ? *d : create();
    }

    Scheduler& scheduler() override { return scheduler_; }
    ActionManager& actionManager() override { return actions_; }
    TouchDispatcher& touchDispatcher() override { return *touch_; }

    // --- view --------------------------------------------------------------
    View* view() const { return view_.get(); }
    void setView(RefPtr<View> view);
    /// The design size (320 x 480 by default); also the window size screens see.
    Size designSize() const override { return design_; }
    void setDesignResolution(Size design);
    float contentScaleFactor() const override { return contentScale_; }
    /// Pixels per design unit of the pictures; a change redraws every node.
    void setContentScaleFactor(float scale);
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool displayStats() const { return displayStats_; }

    // --- frame loop ----------------------------------------------------------
    void setAnimationInterval(double seconds);
    Ticks frameInterval() const override { return frameInterval_; }
    double animationInterval() const { return ticksToSeconds(frameInterval_); }
    /// Stops the frame loop: frames still pass but nothing runs or draws.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// Runs one frame of exactly frameInterval().
    void mainLoop();
    /// Frames since start (every call of mainLoop, running or stopped, and
    /// every frame skipped with skipIdleFrames).
    int64_t frame() const override { return frame_; }
    /// How many frames after the last one would do nothing at all: no
    /// queued input or posted work, no work of another thread on its way,
    /// no action, transition, scene change or per-frame callback, no timer
    /// or notice end falling due, every stored value durable. 0 when the
    /// next frame has work; kIdleForever when only input or another
    /// thread's work can start any. A loop may sleep through them (a frame
    /// that does nothing draws the same picture) and count them with
    /// skipIdleFrames().
    int64_t idleFrames() const;
    static constexpr int64_t kIdleForever = Scheduler::kNoCall;
    /// Counts `frames` frames (at most idleFrames(), which it clamps to) as
    /// passed without running them: the frame number and the timers move on
    /// as if they had run, so every timer still fires in its own frame.
    /// The frames counted.
    int64_t skipIdleFrames(int64_t frames);

    // --- scenes --------------------------------------------------------------
    void runWithScene(RefPtr<Scene> scene);
    void replaceScene(RefPtr<Scene> scene, TransitionKind transition = TransitionKind::None);
    /// The current scene; during a transition, the incoming one.
    Scene* runningScene() const { return running_.get(); }
    /// True while a transition runs (touches are not delivered then).
    bool isInTransition() const { return static_cast<bool>(outgoing_); }
    /// True once the running scene's entry transition has finished.
    bool isEntryFinished() const { return running_ && !outgoing_ && !pending_; }

    // --- drawing ---------------------------------------------------------------
    /// The draw list of the last frame (of the last buildDrawList() when
    /// frames do not draw).
    const DrawList& drawList() const { return drawList_; }
    /// Brings the draw list up to date with the current scene graph: the
    /// same quads, in the same order, as building it afresh gives.
    void buildDrawList();
    /// Whether every frame ends by building the draw list (the default, and
    /// what a window needs). A headless run that reads the list only now
    /// and then turns it off and builds the list when it reads it: what a
    /// node changed meanwhile is drawn afresh then, as after any frame.
    /// reset() turns it back on.
    void setDrawsEveryFrame(bool on) { drawsEveryFrame_ = on; }
    bool drawsEveryFrame() const { return drawsEveryFrame_; }

    /// Shows `text` on a band across the top of the screen, above every
    /// scene and transition, for kNoticeSeconds (what the player must know,
    /// such as progress that cannot be saved). A new notice replaces one
    /// still showing.
    void showNotice(std::string_view text);
    /// The notice showing, or nullptr.
    Node* notice() const { return notice_.get(); }
    static constexpr int kNoticeSeconds = 6;

    /// Drops cached data that can be reloaded (texture cache entries).
    void purgeCachedData();

    /// Ends the running scene and forgets every schedule, action and queued
    /// input; frame numbering restarts at 0 (tests and shutdown).
    void reset();

private:
    Director();
    static Director& create();
    void applyPendingScene();
    void finishTransition();
    void drawTransition();

    // Set once the director exists: drawing asks for it many times a frame.
    static inline std::atomic<Director*> instance_{nullptr};

    MainThreadQueue& queue_;
    Scheduler scheduler_;
    ActionManager actions_;
    std::unique_ptr<TouchDispatcher> touch_;
    RefPtr<View> view_;
    Size design_{320, 480};
    float contentScale_ = 1;
    bool displayStats_ = false;
    Ticks frameInterval_ = kTicksPerSecond / 60;
    bool animating_ = true;
    bool drawsEveryFrame_ = true;
    int64_t frame_ = 0;

    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    TransitionKind pendingKind_ = TransitionKind::None;
    bool pendingIsFirst_ = false;
    RefPtr<Scene> outgoing_;
    TransitionKind transitionKind_ = TransitionKind::None;
    Ticks transitionElapsed_ = 0;
    int64_t transitionStartFrame_ = 0;

    RefPtr<Node> notice_;
    int64_t noticeEndFrame_ = 0;

    DrawList drawList_;
};

/// Duration of both transitions.
inline constexpr Ticks kTransitionTicks = kTicksPerSecond / 2;

} // namespace engine
