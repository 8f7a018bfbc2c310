#pragma once

#include "engine/base/Ticks.h"
#include "engine/node/Node.h"
#include "engine/touch/Touch.h"
#include "engine/ui/ScrollViewListener.h"

#include <cstdint>

namespace engine {

enum class ScrollDirection { Horizontal, Vertical, Both };

/// Shows a window (the view, its own content size) onto a larger container
/// node that the finger drags around. The container's position is the
/// content offset: along x it runs from 0 down to -(content width - view
/// width), and likewise along y.
///
/// Touch: it hears each touch that begins inside the view before the
/// buttons it contains, without swallowing it. Once the finger has moved
/// more than kDragThreshold along a scrolling axis, the scroll view takes the
/// touch over (a button that was pressed is cancelled) and the content
/// follows the finger, kept within the limits. A tap leaves the touch to the
/// buttons.
///
/// Release: the content keeps the finger's last velocity (design units per
/// frame, measured over the last frame in which it moved; none if the finger
/// rested more than kVelocityFrames frames before lifting) and slows down by
/// kFriction each frame, stopping at a limit or when slower than kStopSpeed.
/// Then, with paging on, the offset is rounded to the nearest whole multiple
/// of the page size (a tie goes away from zero, to the later page), kept
/// within the limits and moved there in kSnapSeconds with the animated offset
/// change; otherwise, or when already there, it has come to rest.
///
/// All motion runs from a per-frame schedule on the scroll view, so it
/// pauses off stage and stops on cleanup; motion started in frame k takes its
/// first step in frame k+1. Drawing is not clipped to the view (the draw list
/// has no clipping), so the content shows beyond it.
class ScrollView : public Node {
public:
    /// Distance (design units) a finger must move before a drag begins.
    static constexpr float kDragThreshold = 8;
    /// Share of the velocity kept from one frame of deceleration to the next.
    static constexpr float kFriction = 0.9f;
    /// Deceleration stops below this speed (design units per frame).
    static constexpr float kStopSpeed = 1;
    /// A finger resting longer than this many frames before lifting throws nothing.
    static constexpr int64_t kVelocityFrames = 2;
    /// Duration of the snap to a page.
    static constexpr float kSnapSeconds = 0.2f;

    /// A scroll view of `viewSize`; it makes its own container when
    /// `container` is null (or already has a parent). Anchor at the bottom-left.
    static RefPtr<ScrollView> create(Size viewSize, Node* container = nullptr);
    const char* typeName() const override { return "ScrollView"; }

    /// Adds to the container, not to the scroll view itself.
    void addChild(Node* child, int zOrder = 0, int tag = -1) override;
    /// The scrolled node; its position is the content offset.
    Node* container() const { return container_.get(); }

    /// The visible window; it is the scroll view's own content size and
    /// bounding box.
    void setViewSize(Size size);
    Size viewSize() const { return contentSize(); }
    /// For a scroll view the content size is the scrolled content's: it sizes
    /// the container (the view size stays as it is). Keeps the offset within
    /// the new limits.
    void setContentSize(Size size) override;
    /// The size of the scrolled content (the container's).
    Size scrollContentSize() const { return container_->contentSize(); }

    void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection direction() const { return direction_; }
    /// With paging, a scroll ends on a whole multiple of the page size.
    void setPagingEnabled(bool paging) { paging_ = paging; }
    bool isPagingEnabled() const { return paging_; }
    /// The page size; until it is set, the view size.
    void setPageSize(Size size) { pageSize_ = size; }
    Size pageSize() const;

    /// Not owned: it must outlive the scroll view or be cleared first.
    void setListener(ScrollViewListener* listener) { listener_ = listener; }
    ScrollViewListener* listener() const { return listener_; }
    /// A scroll view that is not touch-enabled claims no touch.
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }

    Vec2 contentOffset() const { return container_->position(); }
    /// Moves the content at once (kept within the limits), stopping any
    /// motion; scrolled if it moved, and came to rest if motion was stopped.
    void setContentOffset(Vec2 offset);
    /// Moves the content to `offset` (kept within the limits) in equal steps
    /// over `seconds`: scrolled on every frame of it, then came to rest once
    /// at the end. Replaces any motion in progress; zero seconds jumps at once
    /// (scrolled, then came to rest).
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    /// The lowest offset (content at its far end); the highest is (0, 0).
    Vec2 minContentOffset() const;

    /// A finger is dragging the content.
    bool isDragging() const { return dragging_; }
    /// Decelerating or in an animated offset change.
    bool isMoving() const { return motion_ != Motion::None; }

    /// Registers the touch listener (again after a cleanup).
    void onEnter() override;
    /// Forgets the finger: off stage the scroll view hears no more of it.
    void onExit() override;
    /// Stops motion and forgets the finger, besides the base's cleanup.
    void cleanup() override;

protected:
    ScrollView(Size viewSize, Node* container);

private:
    enum class Motion { None, Decelerating, Animating };

    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled(const Touch& touch);
    /// Follows the finger to `local` (scroll view space); false if the
    /// scroll view lost the touch meanwhile.
    bool followFinger(Vec2 local, int touchId);
    /// The finger is gone: decelerate from `velocity`, or settle.
    void letGo(Vec2 velocity);

    void step();
    void decelerateStep();
    void animateStep();
    /// The scroll has stopped by itself: snap to a page or come to rest.
    void settle();
    void startMotion(Motion motion);
    void stopMotion();

    Vec2 clampOffset(Vec2 offset) const;
    Vec2 pageTarget() const;
    /// Keeps only the components along the scrolling axes.
    Vec2 alongAxes(Vec2 v) const;
    /// Sets the container position; true if it changed.
    bool moveContent(Vec2 offset);
    void notifyScrolled();
    void notifyStopped();

    RefPtr<Node> container_;
    RefPtr<TouchListenerOneByOne> touchListener_;
    ScrollViewListener* listener_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::Both;
    Size pageSize_;
    bool paging_ = false;
    bool touchEnabled_ = true;

    // The finger.
    int touchId_ = -1;
    bool dragging_ = false;
    Vec2 touchStart_;           // where it went down, scroll view space
    Vec2 lastLocal_;            // where it was last seen
    Vec2 dragStartOffset_;      // offset when it went down
    int64_t velocityFrame_ = 0; // last frame the finger moved in
    int64_t velocityGap_ = 1;   // frames between that move and the one before
    Vec2 frameDelta_;           // finger travel within velocityFrame_
    Vec2 velocity_;             // units per frame

    // Motion.
    Motion motion_ = Motion::None;
    uint64_t motionGeneration_ = 0; // changes whenever motion starts or stops
    bool restPending_ = false;      // moved by scrolling since the last rest
    Vec2 animFrom_, animTo_;
    Ticks animElapsed_ = 0, animDuration_ = 0;
};

} // namespace engine
