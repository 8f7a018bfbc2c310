#pragma once

#include "engine/base/Geometry.h"
#include "engine/platform/PageRequest.h"

#include <SDL.h>
#include <array>

namespace engine {
class TouchDispatcher;
class View;
} // namespace engine

namespace kuri {

/// Turns the window's SDL events into the game's touches and tells the
/// program what else they ask for. The left mouse button is finger 0 (its
/// moves count only while it is held); touch-screen fingers get ids from 1
/// up. Positions are converted from window pixels to design points through
/// the view (letterboxed: a point on a bar lands outside 320 x 480).
class DesktopInput {
public:
    /// What an event asks of the program besides touches: Back is the
    /// player's back request (Escape), Accept is Enter (an open dialog's
    /// first button), Page a page or scroll request (the wheel, Page
    /// Up/Down, Left/Right: see pageRequest()), Redraw shows the last frame
    /// again (the window was uncovered while nothing is drawn).
    enum class Request {
        None,
        Quit,
        Background,
        Foreground,
        Resized,
        Back,
        Accept,
        Page,
        ToggleFullscreen,
        Redraw
    };

    /// Most fingers down at once; more are ignored.
    static constexpr int kMaxFingers = 10;

    /// Queues touches into `touches` (the director's dispatcher).
    explicit DesktopInput(engine::TouchDispatcher& touches) : touches_(touches) {}

    /// The window's size in its own coordinates (mouse events) and in
    /// pixels (the view's frame); they differ on high-density displays.
    void setWindowSize(engine::Size window, engine::Size pixels);

    /// Queues the touches `event` makes, converted through `view`.
    /// Minimising or losing the keyboard focus asks for Background, and
    /// once the window is both restored and focused again Foreground: once
    /// per change, however the two come. Going to the background cancels
    /// the touches that are down, since their ends may never come.
    /// Keys (held-down repeats ignored): Escape asks for Back, Ctrl+Q for
    /// Quit, F11 and Alt+Enter for ToggleFullscreen, Enter for Accept; Page
    /// Up/Down, Left and Right (held down, they repeat) and the vertical
    /// wheel for Page.
    Request handle(const SDL_Event& event, const engine::View& view);
    /// The page request of the last event that asked for Page.
    const engine::PageRequest& pageRequest() const { return page_; }

    bool isInBackground() const { return background_; }

private:
    struct Finger {
        bool down = false;
        SDL_TouchID device = 0;
        SDL_FingerID finger = 0;
        engine::Vec2 last;
    };

    Request windowEvent(const SDL_WindowEvent& e);
    Request key(const SDL_KeyboardEvent& e);
    Request wheel(const SDL_MouseWheelEvent& e, const engine::View& view);
    /// Background or Foreground when minimised_ or unfocused_ changed the
    /// answer, else None.
    Request backgroundChanged();
    void mouse(const SDL_Event& e, const engine::View& view);
    void finger(const SDL_TouchFingerEvent& e, const engine::View& view);
    /// The slot of a finger that is down, or -1.
    int slotOf(SDL_TouchID device, SDL_FingerID finger) const;
    void cancelAll();

    engine::TouchDispatcher& touches_;
    float pointToPixelX_ = 1, pointToPixelY_ = 1;
    engine::Size pixels_{640, 960};
    bool mouseDown_ = false;
    engine::Vec2 mouseLast_;
    std::array<Finger, kMaxFingers> fingers_{};
    bool background_ = false;
    bool minimised_ = false;
    bool unfocused_ = false;
    engine::PageRequest page_;
};

} // namespace kuri
