/*
 * Slides a container node under a fixed window, its position being the scroll offset, by finger,
 * by leftover speed or by a timed move. The touch handlers turn finger travel into offsets until
 * letGo() starts a deceleration or settles; a scheduled step() then advances the motion frame by
 * frame until the content rests. Listener callbacks may start or stop motion or remove the view,
 * so the code that notifies holds a reference to the view and compares motionGeneration_ before
 * going on.
 */
#include "engine/ui/ScrollView.h"

#include "engine/node/NodeContext.h"
#include "engine/touch/TouchDispatcher.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr std::string_view kMotionSchedule = "scrollview.motion";

// The larger of the two components, not the vector's length: (3, -4) has speed 4.
float speedOf(Vec2 v) {
    return std::max(std::abs(v.x), std::abs(v.y));
}

int64_t currentFrame() {
    return NodeContext::current().frame();
}

} // namespace

RefPtr<ScrollView> ScrollView::create(Size viewSize, Node* container) {
    return RefPtr<ScrollView>::adopt(new ScrollView(viewSize, container));
}

ScrollView::ScrollView(Size viewSize, Node* container) {
    setAnchorPoint({0, 0});
    // Named with Node:: because this class's own setContentSize() sizes the container, which is
    // still null here.
    Node::setContentSize(viewSize);
    if (container && !container->parent()) {
        container_ = RefPtr<Node>(container);
    } else {
        container_ = Node::create();
    }
    container_->setAnchorPoint({0, 0});
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setPosition(0, 0);
    // The override of addChild() would add the container to itself, so the base version is called.
    Node::addChild(container_.get());

    // The listener calls back only while registered on this node, which
    // unregisters it on cleanup and in its destructor.
    touchListener_ = TouchListenerOneByOne::create();
    touchListener_->interceptsDescendants = true;
    touchListener_->onBegan = [this](const Touch& t) { return touchBegan(t); };
    touchListener_->onMoved = [this](const Touch& t) { touchMoved(t); };
    touchListener_->onEnded = [this](const Touch& t) { touchEnded(t); };
    touchListener_->onCancelled = [this](const Touch& t) { touchCancelled(t); };
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    container_->addChild(child, zOrder, tag);
}

void ScrollView::setViewSize(Size size) {
    Node::setContentSize(size);
    moveContent(clampOffset(contentOffset()));
}

void ScrollView::setContentSize(Size size) {
    container_->setContentSize(size);
    moveContent(clampOffset(contentOffset()));
}

Size ScrollView::pageSize() const {
    return pageSize_.width > 0 || pageSize_.height > 0 ? pageSize_ : viewSize();
}

void ScrollView::onEnter() {
    Node::onEnter();
    // The listener may still be registered from an earlier time on stage; the test avoids adding
    // it twice.
    if (!touchListener_->isRegistered()) addTouchListener(touchListener_);
}

void ScrollView::onExit() {
    touchId_ = -1;
    dragging_ = false;
    Node::onExit();
}

void ScrollView::cleanup() {
    Node::cleanup();
    motion_ = Motion::None;
    // Tells code that is in the midst of notifying a listener that its motion is over.
    ++motionGeneration_;
    touchId_ = -1;
    dragging_ = false;
}

// --- offsets -------------------------------------------------------------------

Vec2 ScrollView::minContentOffset() const {
    Size view = viewSize(), content = scrollContentSize();
    // A view of 320 over content of 960 gives -640. Content smaller than the view gives 0, which
    // pins it in place on that axis.
    return {std::min(0.0f, view.width - content.width),
            std::min(0.0f, view.height - content.height)};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
    Vec2 lo = minContentOffset();
    // Adding zero turns -0 into 0, so that |x| arithmetic of listeners sees 0.
    return {std::clamp(offset.x, lo.x, 0.0f) + 0.0f, std::clamp(offset.y, lo.y, 0.0f) + 0.0f};
}

Vec2 ScrollView::alongAxes(Vec2 v) const {
    switch (direction_) {
    case ScrollDirection::Horizontal:
        return {v.x, 0};
    case ScrollDirection::Vertical:
        return {0, v.y};
    case ScrollDirection::Both:
        break;
    }
    return v;
}

Vec2 ScrollView::pageTarget() const {
    // With pages of 320, an offset of -500 is -1.56 pages and goes to -640. The final clamp may
    // end off a multiple: if the lowest offset is -480, that is where the last page rests.
    Vec2 o = contentOffset();
    Size page = pageSize();
    // std::round sends halves away from zero: to the later page.
    if (direction_ != ScrollDirection::Vertical && page.width > 0)
        o.x = std::round(o.x / page.width) * page.width;
    if (direction_ != ScrollDirection::Horizontal && page.height > 0)
        o.y = std::round(o.y / page.height) * page.height;
    return clampOffset(o);
}

bool ScrollView::moveContent(Vec2 offset) {
    if (offset == contentOffset()) return false;
    container_->setPosition(offset);
    return true;
}

void ScrollView::notifyScrolled() {
    if (listener_) listener_->scrollViewDidScroll(this);
}

void ScrollView::notifyStopped() {
    restPending_ = false;
    if (listener_) listener_->scrollViewDidStop(this);
}

void ScrollView::setContentOffset(Vec2 offset) {
    // The listener may drop the last outside reference during a notification, and members are
    // still read afterwards.
    RefPtr<ScrollView> keep(this);
    bool wasMoving = isMoving();
    stopMotion();
    Vec2 target = clampOffset(offset);
    // A finger still down keeps its grip at the new place.
    if (touchId_ != -1) dragStartOffset_ = target - alongAxes(lastLocal_ - touchStart_);
    // Read after stopMotion(), which changes it itself. A difference later means the listener
    // began or ended a motion, and reporting a stop would then be wrong.
    uint64_t generation = motionGeneration_;
    if (moveContent(target)) notifyScrolled();
    if (wasMoving && generation == motionGeneration_) notifyStopped();
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    Ticks duration = secondsToTicks(seconds);
    if (duration <= 0) {
        RefPtr<ScrollView> keep(this);
        stopMotion();
        uint64_t generation = motionGeneration_;
        moveContent(clampOffset(offset));
        notifyScrolled();
        if (generation == motionGeneration_) notifyStopped();
        return;
    }
    // Starts from wherever the content is now, so replacing a running motion causes no jump and
    // reports no stop for the old one.
    animFrom_ = contentOffset();
    animTo_ = clampOffset(offset);
    animElapsed_ = 0;
    animDuration_ = duration;
    startMotion(Motion::Animating);
}

// --- motion --------------------------------------------------------------------

void ScrollView::startMotion(Motion motion) {
    motion_ = motion;
    ++motionGeneration_;
    // (Re)scheduling starts the count in this frame: the first step is the next.
    schedule([this](float) { step(); }, kMotionSchedule, 0);
}

void ScrollView::stopMotion() {
    if (motion_ == Motion::None) return;
    motion_ = Motion::None;
    ++motionGeneration_;
    unschedule(kMotionSchedule);
}

void ScrollView::step() {
    // A listener may remove the scroll view from inside a notification.
    RefPtr<ScrollView> keep(this);
    switch (motion_) {
    case Motion::Decelerating:
        decelerateStep();
        break;
    case Motion::Animating:
        animateStep();
        break;
    case Motion::None:
        unschedule(kMotionSchedule);
        break;
    }
}

void ScrollView::decelerateStep() {
    // Velocity is in units per frame, so one step adds it whole. A velocity of 1.1 moves the
    // content once, drops to 0.99 and settles.
    Vec2 wanted = contentOffset() + velocity_;
    Vec2 next = clampOffset(wanted);
    // An axis that reached its limit stops there.
    if (next.x != wanted.x) velocity_.x = 0;
    if (next.y != wanted.y) velocity_.y = 0;
    uint64_t generation = motionGeneration_;
    if (moveContent(next)) {
        restPending_ = true;
        notifyScrolled();
        if (generation != motionGeneration_) return;
    }
    velocity_ = velocity_ * kFriction;
    if (speedOf(velocity_) < kStopSpeed) settle();
}

void ScrollView::animateStep() {
    animElapsed_ += NodeContext::current().frameInterval();
    bool done = animElapsed_ >= animDuration_;
    // The last step uses the target itself, not an interpolated value, so the end is exact and
    // settle() finds the content on its page.
    Vec2 next = animTo_;
    if (!done) {
        float t = static_cast<float>(static_cast<double>(animElapsed_) /
                                     static_cast<double>(animDuration_));
        next = animFrom_ + (animTo_ - animFrom_) * t;
    }
    moveContent(next);
    restPending_ = true;
    uint64_t generation = motionGeneration_;
    // Every step reports, moved or not, so the last scrolled comes right
    // before the rest.
    notifyScrolled();
    if (!done || generation != motionGeneration_) return;
    // Stopped before notifying, so the listener sees isMoving() as false and may start a new
    // motion that is left alone.
    stopMotion();
    notifyStopped();
}

void ScrollView::settle() {
    if (paging_) {
        // The snap ends in animateStep(), which reports the stop itself and does not come back
        // here, so a page is sought once per scroll.
        Vec2 target = pageTarget();
        if (target != contentOffset()) {
            setContentOffsetInDuration(target, kSnapSeconds);
            return;
        }
    }
    stopMotion();
    notifyStopped();
}

// --- touch ---------------------------------------------------------------------

bool ScrollView::touchBegan(const Touch& touch) {
    // One finger at a time: a second touch is refused while the first is held.
    if (!touchEnabled_ || touchId_ != -1) return false;
    Vec2 local = convertToNodeSpace(touch.location);
    Size view = viewSize();
    if (!Rect(0, 0, view.width, view.height).contains(local)) return false;
    // The finger catches content that is still moving; it settles again on
    // release.
    if (isMoving()) restPending_ = true;
    // Reports no stop to the listener; restPending_ makes letGo() settle and report it later.
    stopMotion();
    touchId_ = touch.id;
    dragging_ = false;
    touchStart_ = lastLocal_ = local;
    dragStartOffset_ = contentOffset();
    velocityFrame_ = currentFrame();
    velocityGap_ = 1;
    frameDelta_ = velocity_ = {};
    return true;
}

bool ScrollView::followFinger(Vec2 local, int touchId) {
    Vec2 delta = alongAxes(local - lastLocal_);
    lastLocal_ = local;
    int64_t frame = currentFrame();
    // Several moves in one frame add up. Moves of 6 and 3 in frame 10, after a last move in frame
    // 8, give 9 / 2 = 4.5 units per frame.
    if (frame == velocityFrame_) {
        frameDelta_ = frameDelta_ + delta;
    } else {
        velocityGap_ = std::max<int64_t>(1, frame - velocityFrame_);
        velocityFrame_ = frame;
        frameDelta_ = delta;
    }
    velocity_ = frameDelta_ * (1.0f / static_cast<float>(velocityGap_));

    Vec2 travel = alongAxes(local - touchStart_);
    if (!dragging_) {
        // Exactly 8 units is still a tap. True here means the touch is still held, not that
        // anything moved.
        if (std::hypot(travel.x, travel.y) <= kDragThreshold) return true;
        dragging_ = true;
        NodeContext::current().touchDispatcher().stealTouch(touchListener_.get(), touchId);
        if (listener_) listener_->scrollViewWillBeginDragging(this);
        // Cancelling the other hearers or telling the listener may have taken the view off stage,
        // which resets touchId_.
        if (touchId_ != touchId) return false;
    }
    stopMotion(); // the finger wins over an animation started meanwhile
    // Reckoned from the start of the touch, not from the last move: a finger that overshoots a
    // limit must come back by the same distance before the content follows again. The first
    // dragged step also includes the threshold distance.
    if (moveContent(clampOffset(dragStartOffset_ + travel))) {
        restPending_ = true;
        notifyScrolled();
    }
    return touchId_ == touchId;
}

void ScrollView::touchMoved(const Touch& touch) {
    if (touch.id != touchId_) return;
    RefPtr<ScrollView> keep(this);
    followFinger(convertToNodeSpace(touch.location), touch.id);
}

void ScrollView::touchEnded(const Touch& touch) {
    if (touch.id != touchId_) return;
    RefPtr<ScrollView> keep(this);
    Vec2 local = convertToNodeSpace(touch.location);
    // The lifting point may add a last bit of travel.
    if (local != lastLocal_ && !followFinger(local, touch.id)) return;
    // A finger last moved in frame 20 still throws when lifted in frame 22, but not in frame 23. A
    // lift at a new point counts as a move, as followFinger() has just updated the frame.
    bool recent = currentFrame() - velocityFrame_ <= kVelocityFrames;
    letGo(dragging_ && recent ? velocity_ : Vec2{});
}

void ScrollView::touchCancelled(const Touch& touch) {
    if (touch.id != touchId_) return;
    RefPtr<ScrollView> keep(this);
    // A cancelled touch throws nothing, but content it had moved still settles.
    letGo({});
}

void ScrollView::letGo(Vec2 velocity) {
    bool wasDragging = dragging_;
    // Cleared before settling, so that listeners called from there see no finger and a new touch
    // can be claimed.
    touchId_ = -1;
    dragging_ = false;
    velocity_ = alongAxes(velocity);
    if (speedOf(velocity_) >= kStopSpeed) {
        startMotion(Motion::Decelerating);
        return;
    }
    bool offPage = paging_ && pageTarget() != contentOffset();
    // A plain tap on content at rest on its page matches none of these, so it reports no stop.
    if (wasDragging || restPending_ || offPage) settle();
}

} // namespace engine
