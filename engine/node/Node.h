#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/DrawList.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Action;
class TouchListener;

/// A node of the scene graph. Parents own their children (one reference
/// each); everything else that points at a node either owns a RefPtr or is a
/// plain observer that the owner provably outlives.
///
/// Coordinates are design units, origin bottom-left, y up. Rotation is in
/// degrees, positive clockwise on screen. Children are drawn in order of
/// z-order, then insertion order; children with negative z below the parent.
class Node : public Ref {
public:
    static RefPtr<Node> create();

    /// The class name shown in traces and scene dumps; game classes override it.
    virtual const char* typeName() const { return "Node"; }

    // --- hierarchy -------------------------------------------------------
    /// Adds `child` (which must have no parent) and takes a reference to it.
    /// A child added to a running node enters the stage at once.
    virtual void addChild(Node* child, int zOrder = 0, int tag = -1);
    /// Removes from the parent. With cleanup, the node's actions, schedules
    /// and touch listeners stop first (they stay otherwise, paused while the
    /// node is off stage). Safe from inside the node's own callbacks.
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    Node* parent() const { return parent_; }
    /// Children in insertion order (not draw order).
    const std::vector<Node*>& children() const { return children_; }
    /// Children sorted by z-order then insertion order.
    const std::vector<Node*>& sortedChildren() const;

    void setLocalZOrder(int z);
    int localZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    /// A name tests and tools find the node by (the scene dump shows it);
    /// empty unless set.
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& name() const { return name_; }

    // --- geometry --------------------------------------------------------
    // Setters mark the kept transform stale only when the value changes, so
    // a node an action holds still costs nothing. Actions call them on every
    // frame: they are inline.
    void setPosition(Vec2 p) {
        if (p == position_) return;
        position_ = p;
        markTransformDirty();
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 position() const { return position_; }
    /// Anchor point in fractions of the content size.
    void setAnchorPoint(Vec2 anchor);
    Vec2 anchorPoint() const { return anchor_; }
    /// The anchor point in design units of the unscaled content.
    Vec2 anchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    /// When true the position refers to the bottom-left corner instead of
    /// the anchor point (which still is the centre of scale and rotation).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(Size size);
    Size contentSize() const { return contentSize_; }
    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScaleX(float s) {
        if (s == scaleX_) return;
        scaleX_ = s;
        markTransformDirty();
    }
    void setScaleY(float s) {
        if (s == scaleY_) return;
        scaleY_ = s;
        markTransformDirty();
    }
    /// Uniform scale (the x scale).
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setRotation(float degrees) {
        if (degrees == rotation_) return;
        rotation_ = degrees;
        markTransformDirty();
    }
    float rotation() const { return rotation_; }
    void setVisible(bool visible) {
        if (visible == visible_) return;
        visible_ = visible;
        markDrawDirty();
        // Which of its children show changed: the parent's next visit
        // looks at them all (and no redrawInPlace gets past it).
        if (parent_) parent_->selfDirty_ = parent_->shownChanged_ = true;
    }
    bool isVisible() const { return visible_; }
    /// Visible itself and every ancestor.
    bool isVisibleInTree() const;

    // --- colour ----------------------------------------------------------
    /// Opacity 0-255 of the node's own pixels; while the node cascades its
    /// opacity (the default) it also multiplies down through the children.
    virtual void setOpacity(uint8_t opacity) {
        if (opacity == opacity_) return;
        opacity_ = opacity;
        opacityFraction_ = static_cast<float>(opacity) / 255.0f;
        markDrawDirty();
    }
    uint8_t opacity() const { return opacity_; }
    /// Whether the node's opacity applies to its children as well. A node
    /// that does not cascade still passes on what it got from its parent.
    void setCascadesOpacity(bool cascades) {
        if (cascades == cascadesOpacity_) return;
        cascadesOpacity_ = cascades;
        markDrawDirty();
    }
    bool cascadesOpacity() const { return cascadesOpacity_; }
    /// RGB tint of this node's own pixels.
    virtual void setColor(Color3B color) {
        if (color == color_) return;
        color_ = color;
        markDrawDirty();
    }
    Color3B color() const { return color_; }

    // --- transforms ------------------------------------------------------
    /// Parent-space transform built from position, anchor, scale and
    /// rotation, kept from one call to the next until one of them (or the
    /// content size) changes. Subclasses may replace it (a sprite following
    /// a body) and say so with placedByOverride(); drawing asks the
    /// override of such a node on every frame.
    virtual Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    /// The content rectangle in the parent's space (axis-aligned bounds).
    Rect boundingBox() const;

    // --- stage lifecycle ---------------------------------------------------
    /// Called when the node (or an ancestor) joins the running scene; then
    /// for each child. Overrides must call the base.
    virtual void onEnter();
    /// Called once the entry transition of the scene has finished.
    virtual void onEnterTransitionDidFinish();
    /// Called when the scene starts leaving with a transition.
    virtual void onExitTransitionDidStart();
    /// Called when the node leaves the running scene; children first exit
    /// after the node itself has.
    virtual void onExit();
    /// Stops actions, schedules and touch listeners, for this node and every
    /// descendant.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- scheduling --------------------------------------------------------
    /// Calls update(dt) on every frame while the node is on stage.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    /// A named callback on every frame (interval 0) or every `interval`
    /// seconds; scheduling an existing name replaces it. Time starts at the
    /// frame of the call: a 0.2 s callback scheduled in frame k runs in
    /// frames k+12, k+24, ... at 60 frames per second.
    void schedule(std::function<void(float)> callback, std::string_view name, float interval = 0);
    /// Runs once after `delay` seconds, then unschedules itself.
    void scheduleOnce(std::function<void(float)> callback, std::string_view name, float delay);
    void unschedule(std::string_view name);
    void unscheduleAllCallbacks();
    bool isScheduled(std::string_view name) const;

    // --- actions -----------------------------------------------------------
    /// Starts `action` on this node; it takes its first step on the next
    /// frame, so a 0.2 s action started in frame k ends in frame k+12.
    Action* runAction(RefPtr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    int numberOfRunningActions() const;

    // --- touch ---------------------------------------------------------------
    /// Registers a listener with scene-graph priority on this node: it hears
    /// touches while the node is on stage and visible. Removed on cleanup.
    void addTouchListener(RefPtr<TouchListener> listener);
    const std::vector<RefPtr<TouchListener>>& touchListeners() const { return listeners_; }
    void removeTouchListeners();

    // --- drawing -------------------------------------------------------------
    /// Appends this node and its children to `list`: children with negative
    /// z, the node's own draw(), then the rest. Invisible nodes draw nothing,
    /// nor do fully transparent ones or ones scaled to nothing. A node none
    /// of whose drawing changed since the last frame (as its setters tell,
    /// nor its parent's world and opacity) hands on its quads of that frame;
    /// one of many children that itself did not change draws again only the
    /// children that did and hands on the rest of its quads between them.
    /// An override that does more than prepare the node before calling the
    /// base says so with visitsChildrenItsOwnWay().
    virtual void visit(DrawList& list, const Affine& parentWorld, float parentOpacity);
    /// Brings up to date, where they lie, the quads this node drew into
    /// `list` as the root of its last build (from the identity world at
    /// full opacity, from quad `at` on), and moves `at` past them. It
    /// redraws only the nodes that changed since, or may change unseen,
    /// each (with what it holds) into the place of its last quads; false
    /// when a change needs the list built afresh (a number of quads that
    /// changes, a child added, removed, reordered, shown or hidden, the
    /// list cut or cleared since). What it rewrote before saying so is
    /// drawn as a build would draw it, and handed on as such, or, when it
    /// cannot be, the list is marked so that the build draws all afresh.
    bool redrawInPlace(DrawList& list, uint32_t& at);
    /// Says that what the node draws changed in a way its own setters cannot
    /// see, so the next frame draws it afresh. A subclass whose draw() or
    /// nodeToParentTransform() reads state of its own calls it when that
    /// state changes; an override of nodeToParentTransform() that does not
    /// call the base is drawn afresh on every frame without it.
    void markDrawDirty() {
        lookDirty_ = true;
        markChanged();
    }
    /// Appends the node's own quads; `world` is its node-to-world transform,
    /// `opacity` the parent's cascaded opacity times the node's own, 0..1.
    virtual void draw(DrawList& list, const Affine& world, float opacity);

protected:
    Node();
    ~Node() override;
    /// For a subclass whose nodeToParentTransform() override places it.
    void placedByOverride() { placedByOverride_ = true; }
    /// For a subclass whose visit() override draws its children otherwise
    /// than the base does (into a list of its own, cut): its children are
    /// never redrawn in place.
    void visitsChildrenItsOwnWay() { plainVisit_ = false; }
    /// Called right after the node joined a parent or left one (parent()
    /// tells which); for relations a node keeps with its parent.
    virtual void parentChanged() {}
    /// Moves the `count` quads the last draw() added, `quads`, to where
    /// draw() would now put them through `world`, when nothing but the
    /// node's placement (position, turn, scale, anchor, content size) has
    /// changed since; false when it cannot (the default), and the node draws
    /// again. What it writes must be what draw() would write.
    virtual bool moveQuads(DrawQuad* quads, size_t count, const Affine& world) const;

private:
    void detachChild(Node* child, bool cleanup);
    void markOrderDirty() { orderDirty_ = true; }
    /// Visits a child; true when what it drew can change unseen.
    static inline bool visitChild(Node* child, DrawList& list, const Affine& world, float opacity);
    const Affine& ownTransform() const {
        if (transformDirty_) composeTransform();
        return transform_;
    }
    void composeTransform() const;
    bool visitAll(DrawList& list, const Affine& world, float opacity, float passed, size_t begin);
    bool visitChanged(DrawList& list, const Affine& world, float passed, size_t begin);
    bool redrawChildrenInPlace(DrawList& list);
    bool redrawOwnInPlace(DrawList& list);
    bool drawAgainInPlace(DrawList& list);
    bool findOwnQuads(DrawList& list, Node* child) const;
    void listChanged(Node* child) {
        if (child->listed_) return;
        child->listed_ = true;
        changed_.push_back(child);
    }
    void markTransformDirty() {
        transformDirty_ = true;
        markChanged();
    }
    // Marks what the node draws changed, and every ancestor told that below
    // it something did (markDrawDirty also says that it is more than the
    // placement).
    void markChanged();
    // The parent-space transform drawing uses: the override's for a node
    // placed by one. False in `placedBySetters` when the override did not
    // reach the base (the node can move unseen).
    Affine placement(bool& placedBySetters) const {
        if (!placedByOverride_) return ownTransform();
        ownTransformUsed_ = false;
        Affine local = nodeToParentTransform();
        placedBySetters = ownTransformUsed_;
        return local;
    }

    // What drawing reads of every node on every frame, together.
    bool visible_ = true;
    bool drawDirty_ = true;       // something drawn in this subtree changed
    bool lookDirty_ = true;       // what it draws changed more than its placement
    bool drewChangeable_ = false; // the last visit drew what changes unseen
    bool cascadesOpacity_ = true;
    uint8_t opacity_ = 255;
    mutable bool orderDirty_ = false;
    mutable bool transformDirty_ = true;
    mutable bool ownTransformUsed_ = false; // nodeToParentTransform reached the base
    bool placedByOverride_ = false;
    bool placedUnseen_ = false; // the last visit found it placed by its override
    bool plainVisit_ = true;    // visit() draws the children as the base does
    bool shownChanged_ = false; // a child was shown or hidden since the last visit
    int zOrder_ = 0;
    float opacityFraction_ = 1; // opacity_ / 255, kept for drawing
    DrawnRange drawn_;          // this subtree's quads of the last visit
    // What it draws itself changed (not only what a child draws), or which
    // children it holds or their order did: its next visit draws them all.
    bool selfDirty_ = true;
    bool listed_ = false; // in the parent's changed_
    uint32_t slot_ = 0;   // its place in the parent's slotEnds_
    // Children whose drawing changed since the last visit (or may change
    // unseen), so that a visit redraws those and hands on the rest.
    std::vector<Node*> changed_;
    // Where each child's quads and its own ended, from the start of its
    // range, in drawing order: children below it, its own, children above.
    std::vector<uint32_t> slotEnds_;
    mutable Affine transform_; // parent-space transform while not dirty
    mutable std::vector<Node*> sorted_;

    Node* parent_ = nullptr;
    std::vector<Node*> children_; // each holds one reference
    uint64_t arrival_ = 0;        // insertion order among siblings
    uint64_t nextArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    bool entryFinished_ = false; // the scene's entry transition has finished
    Color3B color_;
    int tag_ = -1;
    std::string name_;
    std::vector<RefPtr<TouchListener>> listeners_;
};

} // namespace engine
