/*
 * Turns SDL events into two outputs: touches queued on the dispatcher, and a Request returned to
 * the caller. handle() picks a helper by event type; mouse and finger helpers only queue, so they
 * answer None, while keys, wheel and window events answer with a Request. Page leaves its details
 * in page_, which the next paging event overwrites. Positions depend on the scale from
 * setWindowSize(). mouseDown_ and fingers_ remember which touches are down, so that cancelAll()
 * can end them when the window goes to the background.
 */
#include "apps/kuri/DesktopInput.h"

#include "engine/director/View.h"
#include "engine/touch/TouchDispatcher.h"

namespace kuri {
namespace {
// Finger slots are queued as slot + 1, so ids 1 to 10 never collide with the mouse's 0.
constexpr int kMouseFinger = 0;
} // namespace

void DesktopInput::setWindowSize(engine::Size window, engine::Size pixels) {
    pixels_ = pixels;
    // A window 640 wide with 1280 pixels gives 2, so a mouse at x 100 becomes pixel 200. A window
    // without size keeps 1 instead of dividing by zero.
    pointToPixelX_ = window.width > 0 ? pixels.width / window.width : 1;
    pointToPixelY_ = window.height > 0 ? pixels.height / window.height : 1;
}

DesktopInput::Request DesktopInput::handle(const SDL_Event& event, const engine::View& view) {
    switch (event.type) {
    case SDL_QUIT:
        return Request::Quit;
    case SDL_KEYDOWN:
        return key(event.key);
    case SDL_WINDOWEVENT:
        return windowEvent(event.window);
    case SDL_MOUSEWHEEL:
        return wheel(event.wheel, view);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        mouse(event, view);
        return Request::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        finger(event.tfinger, view);
        return Request::None;
    default:
        return Request::None;
    }
}

DesktopInput::Request DesktopInput::key(const SDL_KeyboardEvent& e) {
    const SDL_Keycode sym = e.keysym.sym;
    const Uint16 mod = e.keysym.mod;
    const bool ctrl = mod & KMOD_CTRL, alt = mod & KMOD_ALT;
    // Paging is looked up before the repeat check below, so a held key goes on paging. With Ctrl
    // or Alt these keys match nothing here and end as None.
    if (!ctrl && !alt) {
        using Source = engine::PageRequest::Source;
        struct Paging {
            SDL_Keycode sym;
            Source source;
            int steps;
        };
        static constexpr Paging kPaging[] = {
            {SDLK_PAGEUP, Source::PageKey, -1},
            {SDLK_PAGEDOWN, Source::PageKey, 1},
            {SDLK_LEFT, Source::ArrowKey, -1},
            {SDLK_RIGHT, Source::ArrowKey, 1},
        };
        for (const Paging& p : kPaging)
            if (sym == p.sym) {
                // No position goes with a key; only the wheel knows where the pointer is.
                page_ = {p.source, p.steps, std::nullopt};
                return Request::Page;
            }
    }
    // From here on one press acts once; a held F11 would otherwise keep switching back and forth.
    if (e.repeat) return Request::None;
    if (sym == SDLK_ESCAPE && !ctrl && !alt) return Request::Back;
    if (sym == SDLK_q && ctrl) return Request::Quit;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    // Has to come before Accept: that test rules out only Ctrl, so Alt+Enter would be taken for a
    // plain Enter.
    if (sym == SDLK_F11 || (enter && alt)) return Request::ToggleFullscreen;
    if (enter && !ctrl) return Request::Accept;
    return Request::None;
}

DesktopInput::Request DesktopInput::wheel(const SDL_MouseWheelEvent& e, const engine::View& view) {
    // Wheel events SDL makes from touches are dropped, as mouse() does with their buttons and
    // motion.
    if (e.which == SDL_TOUCH_MOUSEID) return Request::None;
    // Whole notches only: a touchpad's fractions add up to notches in SDL.
    int y = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    // A purely horizontal scroll has y 0 and asks for nothing.
    if (y == 0) return Request::None;
    engine::Vec2 at = view.frameToDesign({static_cast<float>(e.mouseX) * pointToPixelX_,
                                          static_cast<float>(e.mouseY) * pointToPixelY_});
    // A notch away from the player scrolls up, that is back.
    page_ = {engine::PageRequest::Source::Wheel, -y, at};
    return Request::Page;
}

DesktopInput::Request DesktopInput::windowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        minimised_ = true;
        return backgroundChanged();
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: // a minimised window may come back maximised
        minimised_ = false;
        return backgroundChanged();
    case SDL_WINDOWEVENT_FOCUS_LOST:
        unfocused_ = true;
        return backgroundChanged();
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        unfocused_ = false;
        return backgroundChanged();
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The scale is not touched here: positions use the old one until setWindowSize() is called
        // with the new sizes.
        return Request::Resized;
    case SDL_WINDOWEVENT_EXPOSED:
        return background_ ? Request::Redraw : Request::None;
    default:
        return Request::None;
    }
}

DesktopInput::Request DesktopInput::backgroundChanged() {
    const bool background = minimised_ || unfocused_;
    // Minimising may also take the focus away. The first of the two events then gives Background
    // and the second None; on the way back the first gives None and the second, with both flags
    // clear, Foreground.
    if (background == background_) return Request::None;
    background_ = background;
    if (!background) return Request::Foreground;
    cancelAll();
    return Request::Background;
}

void DesktopInput::mouse(const SDL_Event& e, const engine::View& view) {
    // A touch screen also moves the mouse; those fingers arrive as fingers.
    if (e.type == SDL_MOUSEMOTION ? e.motion.which == SDL_TOUCH_MOUSEID
                                  : e.button.which == SDL_TOUCH_MOUSEID)
        return;
    if (e.type == SDL_MOUSEMOTION) {
        // Moving without the button held is no touch.
        if (!mouseDown_) return;
        mouseLast_ = view.frameToDesign({e.motion.x * pointToPixelX_, e.motion.y * pointToPixelY_});
        touches_.queueMoved(kMouseFinger, mouseLast_);
        return;
    }
    if (e.button.button != SDL_BUTTON_LEFT) return;
    engine::Vec2 at =
        view.frameToDesign({e.button.x * pointToPixelX_, e.button.y * pointToPixelY_});
    // Checking mouseDown_ keeps began and ended in pairs: a second press while down is dropped,
    // and so is a release after cancelAll() has already ended the touch.
    if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
        mouseDown_ = true;
        mouseLast_ = at;
        touches_.queueBegan(kMouseFinger, at);
    } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown_) {
        mouseDown_ = false;
        touches_.queueEnded(kMouseFinger, at);
    }
}

// Both ids must match, since two devices may use the same finger id. The down flag matters because
// a freed slot keeps its old ids.
int DesktopInput::slotOf(SDL_TouchID device, SDL_FingerID finger) const {
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingers_[i].down && fingers_[i].device == device && fingers_[i].finger == finger)
            return i;
    return -1;
}

void DesktopInput::finger(const SDL_TouchFingerEvent& e, const engine::View& view) {
    // SDL gives finger positions as fractions of the window, so they scale by the whole pixel
    // size: 0.5 of 640 is 320. The mouse's point-to-pixel factors do not apply.
    engine::Vec2 at = view.frameToDesign({e.x * pixels_.width, e.y * pixels_.height});
    int slot = slotOf(e.touchId, e.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        if (slot >= 0) return; // already down: a repeated report
        // Takes the lowest free slot, so an id is used again once its finger has lifted.
        for (int i = 0; i < kMaxFingers && slot < 0; ++i)
            if (!fingers_[i].down) slot = i;
        if (slot < 0) return;
        fingers_[slot] = {true, e.touchId, e.fingerId, at};
        touches_.queueBegan(slot + 1, at);
        return;
    }
    if (slot < 0) return; // a finger that went down before we listened, or one too many
    // Kept for cancelAll(), which has no event to take a position from.
    fingers_[slot].last = at;
    if (e.type == SDL_FINGERMOTION) {
        touches_.queueMoved(slot + 1, at);
    } else {
        fingers_[slot].down = false;
        touches_.queueEnded(slot + 1, at);
    }
}

// Clears each down flag as it cancels, so a release or motion that still arrives for the same
// press is ignored instead of ending the touch twice.
void DesktopInput::cancelAll() {
    if (mouseDown_) {
        mouseDown_ = false;
        touches_.queueCancelled(kMouseFinger, mouseLast_);
    }
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!fingers_[i].down) continue;
        fingers_[i].down = false;
        touches_.queueCancelled(i + 1, fingers_[i].last);
    }
}

} // namespace kuri
