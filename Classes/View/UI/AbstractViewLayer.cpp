/*
 * Gives screens and popups their shared behaviour: routing back and page requests, pressing
 * buttons in code, running timed steps as actions, and turning top-left frames into bottom-up node
 * positions. A request goes first to the overlay topOverlay finds, and the screen answers by
 * itself only when there is none. init sets app, contentLayer and frameSize, so it has to run
 * before the frame methods or anything that uses them.
 */
#include "View/UI/AbstractViewLayer.h"

#include "App/GameApp.h"
#include "Native/Native.h"
#include "Utils/Utils1.h"
#include "View/UI/BackTable.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/node/Menu.h"
#include "engine/platform/Log.h"

AbstractViewLayer::~AbstractViewLayer() {
    engine::log("~AbstractViewLayer");
}

bool AbstractViewLayer::init() {
    // Reset on each build, so a subclass that wants no banner sets this after calling the base
    // init and before the transition ends, when it is read.
    hidesBanner = false;
    app = GameApp::getInstance();
    auto content = engine::LayerColor::create({0, 0, 0, 0}, {320, 480});
    contentLayer = content.get();
    addChild(content);
    // Taller than the 480-high content layer by the screen padding, so the same frame can land at
    // different heights through setPositionFrame and set1Frame.
    frameSize = {320, 480 + Utils1::getScreenPaddingY()};
    return true;
}

namespace {
// The last shown screen layer in drawing order, that is the one drawn on
// top; what is open inside it is its own business.
void findTopOverlay(engine::Node& node, AbstractViewLayer*& top) {
    // A hidden or stopped node rules out its whole subtree, including a layer inside it that is
    // itself marked visible.
    if (!node.isVisible() || !node.isRunning()) return;
    if (auto* layer = dynamic_cast<AbstractViewLayer*>(&node)) {
        // Later finds overwrite earlier ones, so the last in sorted order wins. The search does
        // not go into the layer found; that layer calls its own topOverlay when the request
        // reaches it.
        top = layer;
        return;
    }
    for (engine::Node* child : node.sortedChildren())
        findTopOverlay(*child, top);
}
} // namespace

AbstractViewLayer* AbstractViewLayer::topOverlay() {
    AbstractViewLayer* top = nullptr;
    // Starts at the children, since starting at this node would find the screen itself and never
    // look inside it.
    for (engine::Node* child : sortedChildren())
        findTopOverlay(*child, top);
    return top;
}

namespace {
// Depth-first search that stops at the first match, so of two buttons with the same name the
// earlier in tree order is returned.
void findButton(engine::Node& node, std::string_view name, engine::MenuItem*& found) {
    for (engine::Node* child : node.children()) {
        if (found) return;
        if (dynamic_cast<AbstractViewLayer*>(child)) continue; // a popup's own
        if (auto* item = dynamic_cast<engine::MenuItem*>(child); item && item->name() == name) {
            found = item;
            return;
        }
        findButton(*child, name, found);
    }
}
} // namespace

engine::MenuItem* AbstractViewLayer::ownButton(std::string_view name) {
    engine::MenuItem* found = nullptr;
    findButton(*this, name, found);
    return found;
}

bool AbstractViewLayer::onBackKey() {
    if (AbstractViewLayer* overlay = topOverlay()) {
        overlay->onBackKey();
        return true; // it covers this screen, whatever it did
    }
    // Tested after the overlay, so a popup still answers while the screen beneath it holds input.
    if (holdsInput()) return false;
    // A row settles the matter even if it names no button: backButton_ is used only by classes
    // without a row. For FallLayer, howtoButton is tried first, and pauseButton only if that one
    // is absent or cannot be pressed.
    if (const BackTable::Row* row = BackTable::find(typeName())) {
        for (const char* name : row->buttons)
            if (name && pressButton(ownButton(name))) return true;
        return false;
    }
    return pressButton(backButton_);
}

bool AbstractViewLayer::onPageRequest(const engine::PageRequest& request) {
    if (AbstractViewLayer* overlay = topOverlay()) return overlay->onPageRequest(request);
    return turnPage(request);
}

bool AbstractViewLayer::pressButton(engine::MenuItem* button) {
    // Accepts null, so the result of ownButton can be passed straight in. isVisibleInTree also
    // turns down a button whose own flag is set but whose ancestor is hidden.
    if (!button || !button->isEnabled() || !button->isRunning() || !button->isVisibleInTree())
        return false;
    if (auto* menu = dynamic_cast<engine::Menu*>(button->parent()); menu && !menu->isEnabled())
        return false;
    button->activate();
    return true;
}

void AbstractViewLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    if (hidesBanner)
        Native::adsHideBanner();
    else
        Native::adsShowBanner();
}

void AbstractViewLayer::runAfter(float seconds, std::function<void()> call) {
    runAction(engine::Sequence::create({
        engine::DelayTime::create(seconds),
        engine::CallFunc::create(std::move(call)),
    }));
}

void AbstractViewLayer::shake(int times, float seconds, std::function<void()> out,
                              std::function<void()> back, std::function<void()> then) {
    // Has to come before the sequence is built, because out is moved into it. With times = 3 and
    // seconds = 0.1, out runs at 0, 0.2 and 0.4, back at 0.1 and 0.3, and then at 0.5; the first
    // out is this call, hence times - 1 repeats.
    out();
    runAction(engine::Sequence::create({
        engine::DelayTime::create(seconds),
        engine::Repeat::create(engine::Sequence::create({
                                   engine::CallFunc::create(std::move(back)),
                                   engine::DelayTime::create(seconds),
                                   engine::CallFunc::create(std::move(out)),
                                   engine::DelayTime::create(seconds),
                               }),
                               times - 1),
        engine::CallFunc::create(std::move(then)),
    }));
}

void AbstractViewLayer::placeInFrame(engine::Node* node, engine::Rect frame, float h) {
    engine::Size content = node->contentSize();
    engine::Vec2 a = node->anchorPoint();
    // The position below is that of the anchor point, so a node that ignored its anchor would land
    // offset.
    node->setIgnoreAnchorPointForPosition(false);
    node->setScaleX(frame.size.width / content.width);
    node->setScaleY(frame.size.height / content.height);
    node->setPosition(frame.origin.x + frame.size.width * a.x,
                      h - frame.origin.y - frame.size.height * (1 - a.y));
}

void AbstractViewLayer::set1Frame(engine::Node* node, engine::Rect frame) {
    engine::Size window = engine::Director::instance().designSize();
    if (auto* menu = dynamic_cast<engine::Menu*>(node->parent())) menu->setContentSize(window);
    placeInFrame(node, frame, window.height);
}

void AbstractViewLayer::setPositionFrame(engine::Node* node, engine::Rect frame) {
    // Gives the menu the height the frame is measured from, so the getPositionFrame overload that
    // reads the parent's height yields the same position for the same frame.
    if (auto* menu = dynamic_cast<engine::Menu*>(node->parent())) menu->setContentSize(frameSize);
    placeInFrame(node, frame, frameSize.height);
}

void AbstractViewLayer::setPositionFrameWithParent(engine::Node* node, engine::Rect frame) {
    // Without a parent the height counts as 0, so add the node first if its frame is to be
    // measured from a real top edge.
    float h = node->parent() ? node->parent()->contentSize().height : 0;
    placeInFrame(node, frame, h);
}

// The inverse of setPositionFrame, with the scale included in the size: at height 480, y = 227.5,
// scaled height 75 and anchor 0.5 give 480 - (227.5 + 37.5) = 215. A frame read here can be
// shifted and set again without changing the node's size.
engine::Rect AbstractViewLayer::getPositionFrame(engine::Node* node) {
    engine::Size c = node->contentSize();
    engine::Vec2 a = node->anchorPoint();
    engine::Vec2 p = node->position();
    float w = c.width * node->scaleX();
    float h = c.height * node->scaleY();
    return {p.x - w * a.x, frameSize.height - (p.y + h * (1 - a.y)), w, h};
}

engine::Vec2 AbstractViewLayer::getPositionFrame(engine::Node* node, engine::Rect frame) {
    float h = node->parent() ? node->parent()->contentSize().height : 0;
    engine::Vec2 a = node->anchorPoint();
    return {frame.origin.x + frame.size.width * a.x,
            h - frame.origin.y - frame.size.height * (1 - a.y)};
}
