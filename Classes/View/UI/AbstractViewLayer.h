#pragma once

#include "engine/actions/Action.h"
#include "engine/node/Layer.h"
#include "engine/platform/PageRequest.h"
#include "engine/touch/Touch.h"

#include <functional>
#include <string_view>
#include <type_traits>

class GameApp;
struct Session;
namespace engine {
class MenuItem;
}

/// The base of every screen and popup: the application pointer, a
/// transparent full-screen content layer, the banner switched when the
/// screen has entered, and placement by frames measured from the top-left
/// corner (x, y, width, height; y downward) the way layouts are written.
class AbstractViewLayer : public engine::Layer {
public:
    ~AbstractViewLayer() override;
    const char* typeName() const override { return "AbstractViewLayer"; }

    /// The build step: false when the screen cannot be built.
    virtual bool init();
    /// Shows the banner, or hides it when hidesBanner is set. Overrides call it.
    void onEnterTransitionDidFinish() override;
    /// Claims a single touch (for screens that register a listener with it).
    virtual bool onTouchBegan(const engine::Touch&) { return true; }
    /// The application went to the background while this screen was current.
    virtual void applicationDidEnterBackground() {}
    /// The application came back while this screen was current.
    virtual void applicationWillEnterForeground() {}
    /// The player asked to go back (Escape, a phone's back key). The
    /// top-most open popup or overlay inside this screen answers and nothing
    /// below it does; without one, unless input is held, the button the
    /// back table names for this screen is pressed (else the one given to
    /// setBackButton); without that nothing happens. True when something
    /// took it.
    virtual bool onBackKey();
    /// The button back presses on a popup the back table does not list; it
    /// must be one of the popup's own.
    void setBackButton(engine::MenuItem* button) { backButton_ = button; }
    /// A speech balloon or an animation holds input: a back asked for now
    /// waits until it returns.
    virtual bool holdsInput() const { return false; }
    /// The player asked to page or scroll. The top-most open popup or
    /// overlay answers, else the screen itself (turnPage); true when
    /// something turned or scrolled.
    bool onPageRequest(const engine::PageRequest& request);
    /// Activates `button` as a tap would, when a tap could reach it
    /// (enabled, shown, running, its menu enabled); false otherwise.
    static bool pressButton(engine::MenuItem* button);

    /// Places and scales `node` to fill `frame` of the window (320 x 480).
    void set1Frame(engine::Node* node, engine::Rect frame);
    /// Places and scales `node` to fill `frame` of frameSize.
    void setPositionFrame(engine::Node* node, engine::Rect frame);
    /// Places and scales `node` to fill `frame` of its parent's content.
    void setPositionFrameWithParent(engine::Node* node, engine::Rect frame);
    /// The frame `node` occupies within frameSize.
    engine::Rect getPositionFrame(engine::Node* node);
    /// The position setPositionFrameWithParent would give `node` for
    /// `frame`, without changing the node.
    engine::Vec2 getPositionFrame(engine::Node* node, engine::Rect frame);

    /// The screen's content root (a child of the screen).
    engine::LayerColor* contentLayer = nullptr;
    bool hidesBanner = false;
    engine::Size frameSize;
    GameApp* app = nullptr;

    /// The session a screen reads and writes (Screen<T> hands it over
    /// before the build step; popups have none).
    void setSession(Session& session) { session_ = &session; }

protected:
    AbstractViewLayer() = default;
    /// The session this screen was built with.
    Session& session() const { return *session_; }

    /// Runs `step` on this screen `seconds` from now: a delay and a call run
    /// as an action of the screen, in whole ticks, so it stops with the
    /// screen and a chain of steps keeps exact time. `Screen` is the class
    /// calling it.
    template <class Screen> void after(float seconds, void (Screen::*step)()) {
        static_assert(std::is_base_of_v<AbstractViewLayer, Screen>);
        Screen* self = static_cast<Screen*>(this);
        runAfter(seconds, [self, step] { (self->*step)(); });
    }

    /// Runs `action` on `node` (this screen or a node of it) and `step` on
    /// this screen in the tick the action ends: after() for an animation.
    template <class Screen>
    void afterAction(engine::Node* node, engine::RefPtr<engine::FiniteTimeAction> action,
                     void (Screen::*step)()) {
        static_assert(std::is_base_of_v<AbstractViewLayer, Screen>);
        Screen* self = static_cast<Screen*>(this);
        const float seconds = static_cast<float>(engine::ticksToSeconds(action->duration()));
        node->runAction(std::move(action));
        runAfter(seconds, [self, step] { (self->*step)(); });
    }

    /// A shake: `out` now, then `back` and `out` in turn `seconds` apart
    /// until `out` has run `times` times, and `then` `seconds` after that.
    /// Like after(), it runs as an action of the screen itself, in whole
    /// ticks, so it stops with the screen.
    void shake(int times, float seconds, std::function<void()> out, std::function<void()> back,
               std::function<void()> then);

    /// The top-most open (shown) popup or overlay inside this screen, or
    /// nullptr.
    AbstractViewLayer* topOverlay();
    /// This screen's own answer to a page request, with nothing open over
    /// it; nothing by default.
    virtual bool turnPage(const engine::PageRequest&) { return false; }
    /// The screen's own button named `name` (not one inside a popup it
    /// holds), or nullptr.
    engine::MenuItem* ownButton(std::string_view name);
    engine::MenuItem* backButton() const { return backButton_; }

private:
    engine::MenuItem* backButton_ = nullptr;
    Session* session_ = nullptr;
    void runAfter(float seconds, std::function<void()> call);
    void placeInFrame(engine::Node* node, engine::Rect frame, float referenceHeight);
};
