#pragma once

namespace engine {

class ScrollView;

/// What a scroll view tells the screen that owns it. Every notification
/// comes on the frame-loop thread, from a touch handler or the scroll
/// view's own frame step; each has an empty default.
class ScrollViewListener {
public:
    virtual ~ScrollViewListener() = default;
    /// The content offset changed: each drag move that moved the content,
    /// each frame of deceleration, and every step of an animated change.
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
    /// The scroll has come to rest and needs no further snapping; also sent
    /// once at the end of every animated offset change, after its last
    /// scrolled notification.
    virtual void scrollViewDidStop(ScrollView* /*view*/) {}
    /// The finger has moved far enough for a drag to begin.
    virtual void scrollViewWillBeginDragging(ScrollView* /*view*/) {}
    /// The zoom changed (the scroll view does not zoom; kept for listeners
    /// that expect it).
    virtual void scrollViewDidZoom(ScrollView* /*view*/) {}
};

} // namespace engine
