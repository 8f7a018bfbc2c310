#include "engine/node/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/node/NodeContext.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/touch/TouchDispatcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace engine {

namespace {
constexpr std::string_view kUpdateName = "__update";
// A node holding fewer children draws them all at each visit.
constexpr size_t kPatchedChildren = 8;

// The cosine and sine of a turn of `degrees` (not 0), clockwise on screen,
// remembered for the turns seen last: a swaying node passes the same few
// angles again and again, and the library's cosine and sine are most of
// what placing a turned node costs (in the browser more so). The values are
// the very ones computed afresh. Nodes live on the frame-loop thread, and
// so does this memory.
struct Turn {
    uint32_t bits; // of the angle; 0 (a zero turn) is never asked for
    float cs, sn;
};
std::array<Turn, 1024> gTurns{};

[[gnu::noinline]] const Turn& computeTurn(Turn& slot, float degrees, uint32_t bits) {
    // Clockwise on screen is negative in the y-up maths convention.
    float radians = -degrees * (std::numbers::pi_v<float> / 180.0f);
    slot = {bits, std::cos(radians), std::sin(radians)};
    return slot;
}

inline const Turn& turnOf(float degrees) {
    uint32_t bits;
    std::memcpy(&bits, &degrees, sizeof bits);
    Turn& slot = gTurns[(bits * 2654435769u) >> 22];
    return slot.bits == bits ? slot : computeTurn(slot, degrees, bits);
}
} // namespace

RefPtr<Node> Node::create() {
    return RefPtr<Node>::adopt(new Node());
}

Node::Node() = default;

Node::~Node() {
    // Owners normally clean up before the last release; this keeps a node
    // that was never cleaned from leaving callbacks behind.
    NodeContext& loop = NodeContext::current();
    loop.scheduler().unscheduleAll(this);
    loop.actionManager().removeAll(this);
    loop.touchDispatcher().removeListenersFor(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->listed_ = false;
        child->parentChanged();
        child->release();
    }
}

// --- hierarchy -------------------------------------------------------------

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    if (tag != -1) child->tag_ = tag;
    child->arrival_ = nextArrival_++;
    child->listed_ = false;
    children_.push_back(child);
    markOrderDirty();
    markDrawDirty();
    child->parentChanged();
    if (running_) {
        child->onEnter();
        if (entryFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty())
        detachChild(children_.back(), cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive until it has fully left, even if a callback
    // running inside onExit drops the last other reference.
    RefPtr<Node> keep(child);
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        if (child->listed_) {
            changed_.erase(std::find(changed_.begin(), changed_.end(), child));
            child->listed_ = false;
        }
        child->parent_ = nullptr;
        markOrderDirty();
        markDrawDirty();
        child->parentChanged();
        child->release();
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

const std::vector<Node*>& Node::sortedChildren() const {
    if (orderDirty_) {
        sorted_ = children_;
        std::sort(sorted_.begin(), sorted_.end(), [](const Node* a, const Node* b) {
            return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
        });
        orderDirty_ = false;
    }
    return sorted_;
}

void Node::setLocalZOrder(int z) {
    if (zOrder_ == z) return;
    zOrder_ = z;
    if (parent_) {
        parent_->markOrderDirty();
        parent_->markDrawDirty();
    }
}

// --- geometry ----------------------------------------------------------------

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    markTransformDirty();
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchor_) return;
    ignoreAnchor_ = ignore;
    markTransformDirty();
}
void Node::setContentSize(Size size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    markTransformDirty();
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

Affine Node::nodeToParentTransform() const {
    ownTransformUsed_ = true;
    return ownTransform();
}

void Node::composeTransform() const {
    Vec2 anchor = anchorPointInPoints();
    Vec2 pos = position_;
    if (ignoreAnchor_) pos = pos + anchor;
    float cs = 1, sn = 0;
    if (rotation_ != 0) {
        const Turn& turn = turnOf(rotation_);
        cs = turn.cs;
        sn = turn.sn;
    }
    Affine& t = transform_;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    t.tx = pos.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pos.y - (t.b * anchor.x + t.d * anchor.y);
    transformDirty_ = false;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return worldToNodeTransform().apply(world);
}
Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::boundingBox() const {
    Affine t = nodeToParentTransform();
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                       t.apply({contentSize_.width, contentSize_.height}),
                       t.apply({0, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- stage lifecycle -----------------------------------------------------------

namespace {
// Children may add or remove siblings from inside their callbacks; walk a
// retained snapshot so each child present at the start is visited once.
template <class Fn> void forEachChildSnapshot(const std::vector<Node*>& children, Fn fn) {
    std::vector<RefPtr<Node>> snapshot(children.begin(), children.end());
    for (auto& child : snapshot)
        fn(child.get());
}
} // namespace

void Node::onEnter() {
    running_ = true;
    forEachChildSnapshot(children_, [this](Node* c) {
        if (c->parent_ == this && !c->running_) c->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    entryFinished_ = true;
    forEachChildSnapshot(children_, [this](Node* c) {
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    entryFinished_ = false;
    forEachChildSnapshot(children_, [this](Node* c) {
        if (c->parent_ == this) c->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    running_ = false;
    entryFinished_ = false;
    forEachChildSnapshot(children_, [this](Node* c) {
        if (c->parent_ == this && c->running_) c->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    removeTouchListeners();
    forEachChildSnapshot(children_, [](Node* c) { c->cleanup(); });
}

// --- scheduling ----------------------------------------------------------------

void Node::scheduleUpdate() {
    schedule([this](float dt) { update(dt); }, kUpdateName, 0);
}
void Node::unscheduleUpdate() {
    unschedule(kUpdateName);
}
void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, std::string_view name, float interval) {
    NodeContext::current().scheduler().schedule(this, name, std::move(callback),
                                                secondsToTicks(interval), false);
}

void Node::scheduleOnce(std::function<void(float)> callback, std::string_view name, float delay) {
    NodeContext::current().scheduler().schedule(this, name, std::move(callback),
                                                secondsToTicks(delay), true);
}

void Node::unschedule(std::string_view name) {
    NodeContext::current().scheduler().unschedule(this, name);
}
void Node::unscheduleAllCallbacks() {
    NodeContext::current().scheduler().unscheduleAll(this);
}
bool Node::isScheduled(std::string_view name) const {
    return NodeContext::current().scheduler().isScheduled(this, name);
}

// --- actions ---------------------------------------------------------------------

Action* Node::runAction(RefPtr<Action> action) {
    Action* raw = action.get();
    if (raw) NodeContext::current().actionManager().add(std::move(action), this);
    return raw;
}
void Node::stopAllActions() {
    NodeContext::current().actionManager().removeAll(this);
}
void Node::stopAction(Action* action) {
    NodeContext::current().actionManager().remove(action);
}
void Node::stopActionByTag(int tag) {
    NodeContext::current().actionManager().removeByTag(this, tag);
}
int Node::numberOfRunningActions() const {
    return NodeContext::current().actionManager().count(this);
}

// --- touch -----------------------------------------------------------------------

void Node::addTouchListener(RefPtr<TouchListener> listener) {
    if (!listener) return;
    listeners_.push_back(listener);
    NodeContext::current().touchDispatcher().addListener(listener, this);
}

void Node::removeTouchListeners() {
    if (listeners_.empty()) return;
    NodeContext::current().touchDispatcher().removeListenersFor(this);
    listeners_.clear();
}

// --- drawing -----------------------------------------------------------------------

void Node::markChanged() {
    selfDirty_ = true;
    drawDirty_ = true;
    // Every ancestor hands on its quads only while nothing below changed,
    // and learns which child the change lies under.
    for (Node* n = this; n->parent_; n = n->parent_) {
        n->parent_->drawDirty_ = true;
        n->parent_->listChanged(n);
    }
}

[[gnu::always_inline]] inline bool Node::visitChild(Node* child, DrawList& list,
                                                    const Affine& world, float opacity) {
    if (!child->visible_) return false;
    // An unchanged child hands on its quads without a call; what a subclass
    // does before drawing (a label's rasterising) waits on a change too.
    if (!child->drawDirty_ && list.reuse(child->drawn_, world, opacity)) {
        child->drewChangeable_ = false;
        return false;
    }
    child->visit(list, world, opacity);
    return child->drewChangeable_;
}

void Node::visit(DrawList& list, const Affine& parentWorld, float parentOpacity) {
    drewChangeable_ = false;
    if (!visible_) return;
    // Fully transparent, and so is everything it holds: nothing can show.
    if (opacity_ == 0 && (cascadesOpacity_ || parentOpacity == 0)) return;
    if (!drawDirty_ && list.reuse(drawn_, parentWorld, parentOpacity)) return;
    // A subclass placing the node by other means (a body) can move it
    // without a setter: such a node, and all that holds it, draws afresh.
    bool placedBySetters = true;
    Affine local = placement(placedBySetters);
    // Scaled to nothing (as a popping-in picture starts): no area is left
    // to it or to anything it holds.
    if (local.a * local.d - local.b * local.c == 0) return;
    size_t begin = list.size();
    float opacity = parentOpacity * opacityFraction_;
    float passed = cascadesOpacity_ ? opacity : parentOpacity;
    Affine world = parentWorld * local;
    bool changeable = false;
    if (children_.empty()) {
        list.setDrawingNode(this);
        draw(list, world, opacity);
        list.setDrawingNode(nullptr);
    } else if (!selfDirty_ && placedBySetters && children_.size() >= kPatchedChildren &&
               slotEnds_.size() == children_.size() + 1 &&
               list.reusable(drawn_, parentWorld, parentOpacity)) {
        // Only some children changed, and the rest lie as they did in the
        // last frame: those are drawn again and the rest handed on between.
        changeable = visitChanged(list, world, passed, begin);
    } else {
        changeable = visitAll(list, world, opacity, passed, begin);
    }
    changeable |= !placedBySetters;
    placedUnseen_ = !placedBySetters;
    list.record(drawn_, begin, parentWorld, parentOpacity);
    drewChangeable_ = changeable;
    drawDirty_ = changeable;
    selfDirty_ = false;
    lookDirty_ = false;
    shownChanged_ = false;
}

bool Node::visitAll(DrawList& list, const Affine& world, float opacity, float passed,
                    size_t begin) {
    const auto& kids = orderDirty_ ? sortedChildren() : sorted_;
    size_t n = kids.size();
    bool changeable = false;
    size_t i = 0;
    if (n < kPatchedChildren) {
        // Too few to pick out the changed ones: all draw every time.
        // One that may change unseen stays listed, for redrawInPlace.
        slotEnds_.clear();
        auto visitFew = [&](Node* child) {
            if (!visitChild(child, list, world, passed)) return;
            changeable = true;
            listChanged(child);
        };
        for (; i < n && kids[i]->zOrder_ < 0; ++i)
            visitFew(kids[i]);
        list.setDrawingNode(this);
        draw(list, world, opacity);
        list.setDrawingNode(nullptr);
        for (; i < n; ++i)
            visitFew(kids[i]);
        return changeable;
    }
    for (Node* child : changed_)
        child->listed_ = false;
    changed_.clear();
    slotEnds_.resize(n + 1);
    uint32_t slot = 0;
    auto visitOne = [&](Node* child) {
        child->slot_ = slot;
        // One that may change unseen is drawn again at every visit.
        if (visitChild(child, list, world, passed)) {
            changeable = true;
            listChanged(child);
        }
        slotEnds_[slot++] = static_cast<uint32_t>(list.size() - begin);
    };
    for (; i < n && kids[i]->zOrder_ < 0; ++i)
        visitOne(kids[i]);
    list.setDrawingNode(this);
    draw(list, world, opacity);
    list.setDrawingNode(nullptr);
    slotEnds_[slot++] = static_cast<uint32_t>(list.size() - begin);
    for (; i < n; ++i)
        visitOne(kids[i]);
    return changeable;
}

bool Node::visitChanged(DrawList& list, const Affine& world, float passed, size_t begin) {
    // In drawing order; a child listed again while it draws waits for the
    // next visit.
    size_t count = changed_.size();
    auto first = changed_.begin(), last = first + static_cast<std::ptrdiff_t>(count);
    for (auto it = first; it != last; ++it)
        for (auto j = it; j != first && (*(j - 1))->slot_ > (*j)->slot_; --j)
            std::iter_swap(j - 1, j);
    uint32_t from = drawn_.begin; // this node's quads in the last frame
    uint32_t handled = 0;         // of those, up to here copied or redrawn
    uint32_t next = 0;            // the first slot whose end is not yet moved
    int64_t shift = 0;            // where quads now lie, less where they lay
    bool changeable = false;
    auto moveEnds = [&](uint32_t upTo) {
        if (shift != 0)
            for (uint32_t s = next; s < upTo; ++s)
                slotEnds_[s] = static_cast<uint32_t>(slotEnds_[s] + shift);
        next = upTo;
    };
    for (size_t k = 0; k < count; ++k) {
        Node* child = changed_[k];
        uint32_t slot = child->slot_;
        uint32_t start = slot == next ? handled : slotEnds_[slot - 1];
        list.copyPrevious(from + handled, from + start);
        moveEnds(slot);
        uint32_t oldEnd = slotEnds_[slot];
        bool again = visitChild(child, list, world, passed);
        child->listed_ = false;
        if (again) {
            // One that may change unseen is drawn again at every visit.
            changeable = true;
            listChanged(child);
        }
        auto end = static_cast<uint32_t>(list.size() - begin);
        shift = static_cast<int64_t>(end) - oldEnd;
        slotEnds_[slot] = end;
        handled = oldEnd;
        next = slot + 1;
    }
    auto slots = static_cast<uint32_t>(slotEnds_.size());
    list.copyPrevious(from + handled, from + (next < slots ? slotEnds_.back() : handled));
    moveEnds(slots);
    changed_.erase(changed_.begin(), changed_.begin() + static_cast<std::ptrdiff_t>(count));
    return changeable;
}

// Whether `child` (without children of its own), whose range does not name
// this frame of the list, can tell where its quads lie in it. One handed on
// with its siblings, between the ones that changed, is told where from its
// slot: it drew them from this node's world, which has not changed since
// (else it would have drawn again), or, when it could not show, drew none.
bool Node::findOwnQuads(DrawList& list, Node* child) const {
    if (child->drawn_.list != &list || children_.size() < kPatchedChildren ||
        slotEnds_.size() != children_.size() + 1 || child->slot_ >= slotEnds_.size())
        return false;
    uint32_t slot = child->slot_;
    uint32_t begin = drawn_.begin + (slot == 0 ? 0 : slotEnds_[slot - 1]);
    uint32_t end = drawn_.begin + slotEnds_[slot];
    if (begin > end || end > drawn_.end) return false;
    list.place(child->drawn_, begin, end);
    return true;
}

// A node without children, visible, that drew into this frame of the list
// and changed since (or may change unseen): it draws again, from the world
// and opacity it drew from then, into the place of its last quads. Inlined
// into the walk: most frames move a few sprites only.
[[gnu::always_inline]] inline bool Node::redrawOwnInPlace(DrawList& list) {
    if (!lookDirty_) {
        // Only moved: its quads, as they are, go where it now lies (as
        // visit() places them, from the same world and opacity).
        bool placedBySetters = true;
        Affine local = placement(placedBySetters);
        if (local.a * local.d - local.b * local.c != 0 &&
            moveQuads(list.quadsOf(drawn_), drawn_.end - drawn_.begin,
                      drawn_.parentWorld * local)) {
            placedUnseen_ = !placedBySetters;
            drawDirty_ = drewChangeable_ = placedUnseen_;
            selfDirty_ = false;
            return true;
        }
    }
    return drawAgainInPlace(list);
}

// A node that changed (its children, when it has any, as they were): it and
// all it holds draw again into the place of their last quads, those of the
// unchanged ones handed on where they lie.
bool Node::drawAgainInPlace(DrawList& list) {
    DrawnRange kept = drawn_;
    list.beginRewrite(kept);
    visit(list, kept.parentWorld, kept.parentOpacity);
    bool same = list.endRewrite();
    if (same) return true;
    // As many quads no longer: the build draws it afresh. What it and its
    // children recorded of this frame may name the wrong quads.
    drawn_ = kept;
    selfDirty_ = drawDirty_ = true;
    if (!children_.empty()) list.spoil();
    return false;
}

// A node that drew into this frame of the list, is visible, and some of
// whose children changed since (it is drawDirty_).
bool Node::redrawChildrenInPlace(DrawList& list) {
    // Which children it holds, their order, which of them show: the quads
    // change in number or order.
    if (orderDirty_ || shownChanged_ || !plainVisit_) return false;
    // Its own drawing or its place: everything it drew changes.
    if (selfDirty_ || placedUnseen_) return drawAgainInPlace(list);
    size_t count = changed_.size();
    size_t kept = 0; // of the first `count`, those still listed
    size_t k = 0;
    for (; k < count; ++k) {
        Node* child = changed_[k];
        // A hidden one was hidden at this node's last visit too (showing or
        // hiding a child marks this node itself changed): it drew nothing
        // and draws nothing.
        if (child->visible_ && child->drawDirty_) {
            bool redrawn = child->children_.empty()
                               ? (list.holds(child->drawn_) || findOwnQuads(list, child)) &&
                                     child->redrawOwnInPlace(list)
                               : list.holds(child->drawn_) && child->redrawChildrenInPlace(list);
            if (!redrawn) break;
            // One that may change unseen is drawn again each time.
            if (child->drawDirty_) {
                changed_[kept++] = child;
                continue;
            }
        }
        child->listed_ = false;
    }
    // The rest (from the one that needs a build on) stay listed for it;
    // children listed while they drew stay too. A few at most: moved one by
    // one rather than by a library call.
    if (kept != k) {
        size_t size = changed_.size();
        for (size_t from = k; from < size; ++from)
            changed_[kept + from - k] = changed_[from];
        changed_.resize(size - (k - kept));
    }
    if (k < count) return false;
    drawDirty_ = !changed_.empty();
    drewChangeable_ = drawDirty_;
    return true;
}

bool Node::redrawInPlace(DrawList& list, uint32_t& at) {
    // Only quads drawn as a root from `at` on, in this frame of the list.
    if (!list.holds(drawn_) || drawn_.begin != at || drawn_.parentOpacity != 1.0f ||
        !(drawn_.parentWorld == Affine::identity()))
        return false;
    at = drawn_.end;
    if (!drawDirty_) return true;
    if (!visible_) return false; // hidden since it drew
    bool done = children_.empty() ? redrawOwnInPlace(list) : redrawChildrenInPlace(list);
    // A picture that changed size while it drew (a label's) may change
    // what any node draws: that takes a build.
    return done && list.holds(drawn_);
}

void Node::draw(DrawList&, const Affine&, float) {}

bool Node::moveQuads(DrawQuad*, size_t, const Affine&) const {
    return false;
}

} // namespace engine
