/*
 * Checks how DesktopInput turns SDL events into touches for the engine's dispatcher and into a
 * Request returned to the caller. The fixture builds raw SDL events and passes them to handle()
 * with a real view, while a listener on the running scene records the touches the game hears.
 * Touches are read after a frame by expectHeard(); requests are checked straight from the return
 * value. The window size, the background state and the touches that are down carry over between
 * events, so their order in a test matters.
 */
#include "apps/kuri/DesktopInput.h"

#include "EngineFixture.h"
#include "engine/director/View.h"
#include "engine/node/Node.h"
#include "engine/touch/TouchDispatcher.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using kuri::DesktopInput;
using Request = DesktopInput::Request;

namespace {

// One touch as the listener received it, in design points with y growing upwards.
struct Heard {
    std::string phase;
    int id;
    float x, y;
};

// A window showing the design through a real view; what the game hears is
// collected by an all-at-once listener on the running scene.
class Input : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto listener = engine::TouchListenerAllAtOnce::create();
        // Makes one callback per phase. A batch of touches becomes one Heard each, in batch order,
        // so a test compares a flat list however the touches were grouped.
        auto record = [this](const char* phase) {
            return [this, phase](const std::vector<const engine::Touch*>& touches) {
                for (const engine::Touch* t : touches)
                    heard.push_back({phase, t->id, t->location.x, t->location.y});
            };
        };
        listener->onBegan = record("began");
        listener->onMoved = record("moved");
        listener->onEnded = record("ended");
        listener->onCancelled = record("cancelled");
        scene_->addTouchListener(listener);
        window({640, 960}, {640, 960});
    }

    void window(engine::Size points, engine::Size pixels) {
        // The view works in pixels, while SDL gives mouse positions in window points, so input
        // needs both sizes to convert. The two calls belong together, or clicks would be scaled
        // for a different window than the view shows.
        view->setFrameSize(pixels);
        input.setWindowSize(points, pixels);
    }

    Request send(const SDL_Event& e) { return input.handle(e, *view); }

    Request mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        return send(e);
    }

    Request finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window from 0 to 1, not as points, so 0.5
        // is the middle whatever the size.
        e.tfinger.x = x;
        e.tfinger.y = y;
        return send(e);
    }

    Request windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return send(e);
    }

    void expectHeard(const std::vector<Heard>& expected) {
        // Runs one frame so that touches given to the dispatcher reach the listener, then compares
        // and empties the record for the next use. The size check ends the helper early, which
        // keeps the loop from indexing past heard.
        frames(1);
        ASSERT_EQ(heard.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(heard[i].phase, expected[i].phase) << i;
            EXPECT_EQ(heard[i].id, expected[i].id) << i;
            EXPECT_NEAR(heard[i].x, expected[i].x, 0.01) << i;
            EXPECT_NEAR(heard[i].y, expected[i].y, 0.01) << i;
        }
        heard.clear();
    }

    engine::RefPtr<engine::View> view = engine::View::create("test");
    DesktopInput input{engine::Director::instance().touchDispatcher()};
    std::vector<Heard> heard;
};

TEST_F(Input, MouseIsFingerZeroInDesignPointsAndMovesOnlyWhileHeld) {
    mouse(SDL_MOUSEMOTION, 10, 10); // not pressed: no touch
    // The 640 by 960 window shows a 320 by 480 design at scale 2 with y turned upwards: the top
    // left corner becomes (0, 480), the middle (160, 240) and the bottom right (320, 0).
    mouse(SDL_MOUSEBUTTONDOWN, 0, 0);
    mouse(SDL_MOUSEMOTION, 320, 480);
    mouse(SDL_MOUSEBUTTONUP, 640, 960);
    mouse(SDL_MOUSEMOTION, 20, 20);
    mouse(SDL_MOUSEBUTTONUP, 20, 20); // a second release is no touch
    expectHeard({{"began", 0, 0, 480}, {"moved", 0, 160, 240}, {"ended", 0, 320, 0}});
}

TEST_F(Input, OtherButtonsAndMouseEchoesOfTouchesAreNoTouches) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT);
    // SDL can report a finger a second time as a mouse event marked SDL_TOUCH_MOUSEID; taking both
    // would give one finger two touches.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    mouse(SDL_MOUSEBUTTONUP, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    expectHeard({});
}

TEST_F(Input, PositionsGoThroughTheLetterboxAndThePixelDensity) {
    struct Case {
        engine::Size points, pixels;
        int x, y;     // mouse position in window points
        float dx, dy; // design point
    };
    // At 1000 by 960 the scale is 2, so the design is 640 px wide and (1000 - 640) / 2 = 180 px
    // remain on each side; x 820 gives (820 - 180) / 2 = 320. At high density, point (32, 48) is
    // pixel (64, 96), which gives x 32 and y 480 - 48 = 432.
    const Case cases[] = {
        // 1000 x 960 wide window: bars of 180 px left and right.
        {{1000, 960}, {1000, 960}, 180, 0, 0, 480},
        {{1000, 960}, {1000, 960}, 820, 960, 320, 0},
        {{1000, 960}, {1000, 960}, 100, 480, -40, 240}, // on a bar: outside the design
        // 320 x 1000 tall window: bars of 260 px above and below.
        {{320, 1000}, {320, 1000}, 160, 260, 160, 480},
        // High density: 320 x 480 points are 640 x 960 pixels.
        {{320, 480}, {640, 960}, 160, 240, 160, 240},
        {{320, 480}, {640, 960}, 32, 48, 32, 432},
    };
    for (const Case& c : cases) {
        window(c.points, c.pixels);
        mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
        mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
        expectHeard({{"began", 0, c.dx, c.dy}, {"ended", 0, c.dx, c.dy}});
    }
}

TEST_F(Input, FingersGetIdsOfTheirOwnBesideTheMouse) {
    // Finger ids count from 1 because 0 is the mouse's. Finger 501 takes 1 and 502 takes 2; once
    // 501 lifts, 1 is free and goes to the next finger down, here 501 of device 2.
    finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 502, 0.0f, 1.0f);
    mouse(SDL_MOUSEBUTTONDOWN, 640, 0);
    finger(SDL_FINGERMOTION, 501, 0.25f, 0.5f);
    finger(SDL_FINGERUP, 501, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f, 2); // same finger number, another device
    finger(SDL_FINGERUP, 777, 0.5f, 0.5f);      // never went down
    finger(SDL_FINGERUP, 502, 0.0f, 1.0f);
    expectHeard({{"began", 1, 160, 240},
                 {"began", 2, 0, 0},
                 {"began", 0, 320, 480},
                 {"moved", 1, 80, 240},
                 {"ended", 1, 80, 240},
                 {"began", 1, 160, 240},
                 {"ended", 2, 0, 0}});
}

TEST_F(Input, TooManyFingersAreIgnoredUntilOneLifts) {
    // The bound is inclusive, so one finger more than kMaxFingers goes down and the last gets no
    // id.
    for (int i = 0; i <= DesktopInput::kMaxFingers; ++i)
        finger(SDL_FINGERDOWN, 100 + i, 0, 0);
    frames(1);
    EXPECT_EQ(heard.size(), static_cast<size_t>(DesktopInput::kMaxFingers));
    heard.clear();
    finger(SDL_FINGERUP, 100 + DesktopInput::kMaxFingers, 0, 0); // the ignored one
    // Finger 103 was the fourth down and holds id 4, so finger 200 receives the freed 4 rather
    // than a new number.
    finger(SDL_FINGERUP, 103, 0, 0);
    finger(SDL_FINGERDOWN, 200, 0, 0);
    expectHeard({{"ended", 4, 0, 480}, {"began", 4, 0, 480}});
}

TEST_F(Input, MinimiseAndRestoreAreBackgroundAndForegroundOncePerChange) {
    // A request comes from a change of state, so a repeated event gives None. Maximising a
    // minimised window also brings it back, hence MAXIMIZED answers Foreground once.
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_RESTORED), Request::None) << "not in the background";
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_MINIMIZED), Request::Background);
    EXPECT_TRUE(input.isInBackground());
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_MINIMIZED), Request::None);
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_RESTORED), Request::Foreground);
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_RESTORED), Request::None);
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_MINIMIZED), Request::Background);
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_MAXIMIZED), Request::Foreground);
    EXPECT_FALSE(input.isInBackground());
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_MAXIMIZED), Request::None);
}

TEST_F(Input, MinimisingCancelsTheTouchesThatAreDown) {
    mouse(SDL_MOUSEBUTTONDOWN, 320, 480);
    finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
    // The move shows that a touch is cancelled at its last position: the mouse at (0, 0), the
    // finger at (160, 240) where it went down. The releases after that add nothing.
    mouse(SDL_MOUSEMOTION, 0, 960);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    mouse(SDL_MOUSEBUTTONUP, 0, 960); // already cancelled
    finger(SDL_FINGERUP, 9, 0.5f, 0.5f);
    expectHeard({{"began", 0, 160, 240},
                 {"began", 1, 160, 240},
                 {"moved", 0, 0, 0},
                 {"cancelled", 0, 0, 0},
                 {"cancelled", 1, 160, 240}});
}

TEST_F(Input, KeysAskForBackAcceptQuitAndFullscreenButNeverEscapeToQuit) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        Request request;
    };
    // Shift and Num Lock leave the meaning of a key as it is in these cases, while Ctrl turns
    // Escape and Enter into nothing and Alt makes Enter toggle fullscreen.
    const Case cases[] = {
        {SDLK_ESCAPE, KMOD_NONE, Request::Back},
        {SDLK_ESCAPE, KMOD_LSHIFT, Request::Back},
        {SDLK_ESCAPE, KMOD_LCTRL, Request::None},
        {SDLK_q, KMOD_LCTRL, Request::Quit},
        {SDLK_q, KMOD_RCTRL | KMOD_NUM, Request::Quit},
        {SDLK_q, KMOD_NONE, Request::None},
        {SDLK_F11, KMOD_NONE, Request::ToggleFullscreen},
        {SDLK_RETURN, KMOD_LALT, Request::ToggleFullscreen},
        {SDLK_KP_ENTER, KMOD_RALT, Request::ToggleFullscreen},
        {SDLK_RETURN, KMOD_NONE, Request::Accept},
        {SDLK_KP_ENTER, KMOD_LSHIFT, Request::Accept},
        {SDLK_RETURN, KMOD_LCTRL, Request::None},
        {SDLK_SPACE, KMOD_NONE, Request::None},
    };
    for (const Case& c : cases) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = c.sym;
        key.key.keysym.mod = c.mod;
        EXPECT_EQ(send(key), c.request) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
        // The same event goes in again as an auto-repeat, so holding one of these keys asks once.
        // The flag is then reset so that the None for the release comes from the event type alone.
        key.key.repeat = 1;
        EXPECT_EQ(send(key), Request::None) << "held down: " << SDL_GetKeyName(c.sym);
        key.key.repeat = 0;
        key.type = SDL_KEYUP;
        EXPECT_EQ(send(key), Request::None) << "released: " << SDL_GetKeyName(c.sym);
    }
}

TEST_F(Input, PagingKeysAndTheWheelAskForPagesAtTheirPoint) {
    using Source = engine::PageRequest::Source;
    struct Key {
        SDL_Keycode sym;
        Uint16 mod;
        bool page;
        Source source;
        int steps;
    };
    const Key keys[] = {
        {SDLK_PAGEUP, KMOD_NONE, true, Source::PageKey, -1},
        {SDLK_PAGEDOWN, KMOD_NUM, true, Source::PageKey, 1},
        {SDLK_LEFT, KMOD_NONE, true, Source::ArrowKey, -1},
        {SDLK_RIGHT, KMOD_LSHIFT, true, Source::ArrowKey, 1},
        {SDLK_RIGHT, KMOD_LALT, false, Source::ArrowKey, 0},
        {SDLK_UP, KMOD_NONE, false, Source::ArrowKey, 0},
    };
    for (const Key& k : keys) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = k.sym;
        key.key.keysym.mod = k.mod;
        // Unlike Escape or Enter, a paging key held down goes on asking, so the first press and
        // the repeat must give the same request.
        for (Uint8 repeat : {0, 1}) {
            key.key.repeat = repeat;
            Request r = send(key);
            EXPECT_EQ(r, k.page ? Request::Page : Request::None)
                << SDL_GetKeyName(k.sym) << (repeat ? ", held down: it repeats" : "");
            if (!k.page) continue;
            EXPECT_EQ(input.pageRequest().source, k.source) << SDL_GetKeyName(k.sym);
            EXPECT_EQ(input.pageRequest().steps, k.steps) << SDL_GetKeyName(k.sym);
            EXPECT_FALSE(input.pageRequest().at.has_value()) << SDL_GetKeyName(k.sym);
        }
    }

    // The wheel: a notch away from the player is back a page, a flipped
    // wheel says so, and its point comes through the view like a click's.
    window({320, 480}, {640, 960});
    struct Wheel {
        int y;
        Uint32 direction, which;
        Request request;
        int steps;
    };
    // Steps are the wheel's y with its sign turned: 1 gives -1 and -3 gives 3. A flipped wheel has
    // the sign turned once more, so 1 stays 1. A zero y and a wheel event that comes from touch
    // ask for nothing.
    const Wheel wheels[] = {
        {1, SDL_MOUSEWHEEL_NORMAL, 0, Request::Page, -1},
        {-3, SDL_MOUSEWHEEL_NORMAL, 0, Request::Page, 3},
        {1, SDL_MOUSEWHEEL_FLIPPED, 0, Request::Page, 1},
        {0, SDL_MOUSEWHEEL_NORMAL, 0, Request::None, 0},
        {1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID, Request::None, 0},
    };
    for (const Wheel& w : wheels) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = w.y;
        e.wheel.direction = w.direction;
        e.wheel.which = w.which;
        // Point (80, 120) is pixel (160, 240) here; at scale 2 that is 80 from the left and 120
        // from the top, so the design y is 480 - 120 = 360.
        e.wheel.mouseX = 80;
        e.wheel.mouseY = 120;
        EXPECT_EQ(send(e), w.request) << w.y;
        if (w.request != Request::Page) continue;
        EXPECT_EQ(input.pageRequest().source, Source::Wheel);
        EXPECT_EQ(input.pageRequest().steps, w.steps) << w.y;
        ASSERT_TRUE(input.pageRequest().at.has_value());
        EXPECT_FLOAT_EQ(input.pageRequest().at->x, 80);
        EXPECT_FLOAT_EQ(input.pageRequest().at->y, 360);
    }
}

TEST_F(Input, LosingFocusIsTheBackgroundAndMinimisingOnTopOfItCountsOnce) {
    struct Step {
        Uint8 event;
        Request request;
    };
    // Sequences window managers send: each change of "minimised or
    // unfocused" is one request.
    const std::vector<std::vector<Step>> sequences = {
        {{SDL_WINDOWEVENT_FOCUS_LOST, Request::Background},
         {SDL_WINDOWEVENT_FOCUS_GAINED, Request::Foreground}},
        {{SDL_WINDOWEVENT_FOCUS_LOST, Request::Background},
         {SDL_WINDOWEVENT_MINIMIZED, Request::None},
         {SDL_WINDOWEVENT_RESTORED, Request::None},
         {SDL_WINDOWEVENT_FOCUS_GAINED, Request::Foreground}},
        {{SDL_WINDOWEVENT_MINIMIZED, Request::Background},
         {SDL_WINDOWEVENT_FOCUS_LOST, Request::None},
         {SDL_WINDOWEVENT_FOCUS_GAINED, Request::None},
         {SDL_WINDOWEVENT_RESTORED, Request::Foreground}},
        {{SDL_WINDOWEVENT_FOCUS_GAINED, Request::None},
         {SDL_WINDOWEVENT_FOCUS_LOST, Request::Background},
         {SDL_WINDOWEVENT_FOCUS_LOST, Request::None},
         {SDL_WINDOWEVENT_EXPOSED, Request::Redraw},
         {SDL_WINDOWEVENT_FOCUS_GAINED, Request::Foreground},
         {SDL_WINDOWEVENT_EXPOSED, Request::None}},
    };
    // The sequences share one input, so each has to end in the foreground or the next would start
    // in the wrong state. In the third, regaining focus asks for nothing because the window is
    // still minimised; RESTORED removes the last reason. In the fourth, EXPOSED asks for a redraw
    // in the background but not in the foreground.
    for (size_t s = 0; s < sequences.size(); ++s) {
        for (size_t i = 0; i < sequences[s].size(); ++i)
            EXPECT_EQ(windowEvent(sequences[s][i].event), sequences[s][i].request)
                << "sequence " << s << " step " << i;
        EXPECT_FALSE(input.isInBackground()) << "sequence " << s;
    }

    // Losing focus cancels the touches that are down, as minimising does.
    mouse(SDL_MOUSEBUTTONDOWN, 320, 480);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    mouse(SDL_MOUSEBUTTONUP, 320, 480);
    expectHeard({{"began", 0, 160, 240}, {"cancelled", 0, 160, 240}});
}

TEST_F(Input, QuitAndResizeAreRequests) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(send(quit), Request::Quit);
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), Request::Resized);
}

} // namespace
