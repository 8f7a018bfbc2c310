#include "apps/kuri/GameWindow.h"

#include "apps/kuri/DisplayName.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace kuri {
namespace {

// Room left for the window's frame and title bar when fitting the desktop.
constexpr int kDesktopMarginX = 40, kDesktopMarginY = 80;

// SDL falls back to a video driver without any screen when there is no
// display; a game nobody can see would run forever. Those drivers are used
// only when asked for by name.
bool hasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    std::string_view name(driver);
    if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked && std::string_view(asked).find(name) != std::string_view::npos;
}

// What to say about a display that cannot be used: the one the environment
// names, and SDL's reason.
std::string noDisplay(const char* reason) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string shown = describeDisplays(x11, wayland);
    if ((!x11 || !*x11) && (!wayland || !*wayland))
        return "no display to show a window on: " + shown;
    return "cannot open the display (" + shown + ")" +
           (reason && *reason ? std::string(": ") + reason : "");
}

// The first window size: the design at 2x, shrunk to fit the desktop.
void initialWindowSize(int& width, int& height) {
    width = GameWindow::kDesignWidth * GameWindow::kWindowScale;
    height = GameWindow::kDesignHeight * GameWindow::kWindowScale;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    float fit = std::min({1.0f, static_cast<float>(usable.w - kDesktopMarginX) / width,
                          static_cast<float>(usable.h - kDesktopMarginY) / height});
    if (fit <= 0) return; // a desktop too small to measure: leave it to the window manager
    width = std::max(1, static_cast<int>(width * fit));
    height = std::max(1, static_cast<int>(height * fit));
}

// The placement of the last run put back on the displays there are now, or
// nothing for a centred default.
std::optional<WindowPlacement> savedPlacement(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::optional<WindowPlacement> saved = readWindowPlacement(path);
    if (!saved) return std::nullopt;
    std::vector<DisplayArea> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    return clampToDisplays(*saved, displays, GameWindow::kMinWidth, GameWindow::kMinHeight);
}

// A failure after SDL started: everything opened so far closed again.
std::optional<int> fail(GameWindow& out, std::string& error, std::string why) {
    if (out.renderer) SDL_DestroyRenderer(out.renderer);
    if (out.window) SDL_DestroyWindow(out.window);
    out.renderer = nullptr;
    out.window = nullptr;
    SDL_Quit();
    error = std::move(why);
    return 1;
}

} // namespace

std::optional<int> GameWindow::open(GameWindow& out, std::string& error) {
    // Only the display the environment names: SDL would otherwise go on to
    // try others, each with messages of its own libraries.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Quit signals are the game's own (QuitSignal), not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!std::getenv("SDL_VIDEODRIVER")) {
        if ((!x11 || !*x11) && (!wayland || !*wayland)) {
            error = noDisplay(nullptr);
            return 1;
        }
        if (!wayland || !*wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (!x11 || !*x11) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::string why = noDisplay(SDL_GetError());
        return fail(out, error, why);
    }
    if (!hasDisplay()) return fail(out, error, noDisplay(nullptr));
    out.placementPath = windowPlacementPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = 0, height = 0;
    initialWindowSize(width, height);
    std::optional<WindowPlacement> saved = savedPlacement(out.placementPath);
    if (saved) {
        x = saved->x;
        y = saved->y;
        width = saved->width;
        height = saved->height;
    }
    out.window = SDL_CreateWindow("Kuri", x, y, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!out.window)
        return fail(out, error, std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(out.window, kMinWidth, kMinHeight);
    readPlacement(out.window, out.placement);
    if (saved && saved->fullscreen &&
        SDL_SetWindowFullscreen(out.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        out.fullscreenReason = SDL_GetError(); // stays windowed; F11 may still switch
    out.renderer =
        SDL_CreateRenderer(out.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!out.renderer) {
        out.softwareReason = SDL_GetError();
        out.renderer = SDL_CreateRenderer(out.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!out.renderer)
        return fail(out, error, std::string("cannot draw in the window: ") + SDL_GetError());
    return std::nullopt;
}

void GameWindow::readPlacement(SDL_Window* window, WindowPlacement& placement) {
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowPosition(window, &placement.x, &placement.y);
    SDL_GetWindowSize(window, &placement.width, &placement.height);
    // Window managers place a new window by its frame; the position read is
    // its inside. Kept as the frame's, it opens where it was left.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
        placement.x -= left;
        placement.y -= top;
    }
}

} // namespace kuri
