#include "apps/kuri/DesktopGame.h"

#include "apps/kuri/AudioLibraryQuiet.h"
#include "apps/kuri/DesktopInput.h"
#include "apps/kuri/DisplayName.h"
#include "apps/kuri/FramePacer.h"
#include "apps/kuri/GameWindow.h"
#include "apps/kuri/LaunchNotice.h"
#include "apps/kuri/RaiseRequest.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backends/sdl/DesktopHostChannel.h"
#include "engine/backends/sdl/MixerAudio.h"
#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/backends/sdl/SdlLog.h"
#include "engine/backends/sdl/TtfRasterizer.h"
#include "engine/backends/sdl/WindowRenderer.h"
#include "engine/base/QuotedInput.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/files/FileUtils.h"
#include "engine/host/RecordingHostChannel.h"
#include "engine/node/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/Trace.h"
#include "engine/settings/SettingsStore.h"
#include "engine/sim/LiveAutoplay.h"
#include "engine/ui/ModalDialog.h"
#include "engine/ui/Notice.h"
#include "engine/web/WebLoader.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace kuri {
namespace {

// How long a second launch says why it ends, unless closed sooner.
constexpr double kNoticeSeconds = 5;
// Frames run at once to catch up after a stall.
constexpr int kMaxCatchUp = 4;
// The window's icon in the resource tree (the desktop icon's picture).
constexpr const char* kIconPicture = "icon/kuri@2x.png";

// Longest wait at exit for other threads' work (a dialog still open, which
// may never be answered): the game ends within a second however it is asked.
constexpr auto kExitWait = std::chrono::milliseconds(200);

// Other threads finish before what they reach goes: web loads are cancelled
// and their threads joined, any other pending work gets a moment.
void finishPendingWork() {
    engine::WebLoader::instance().shutdown();
    if (!engine::MainThreadQueue::instance().waitUntilIdle(kExitWait))
        engine::logTag("main", "quitting while work of another thread is pending");
}

// A dialog drawn in the game over the screen showing; one at a time.
void showDialog(const engine::AlertRequest& request, std::function<void(int)> answer) {
    auto& director = engine::Director::instance();
    engine::Scene* scene = director.runningScene();
    if (!scene || engine::ModalDialog::top()) {
        engine::logTag("host", "alertShow: %s", scene ? "a dialog is already open" : "no screen");
        answer(-1);
        return;
    }
    scene->addChild(engine::ModalDialog::create(request, director.designSize(), std::move(answer)),
                    engine::ModalDialog::kZOrder);
    engine::logTag("host", "dialog shown in the game window");
}

// A short note over the screen showing, in place of one still shown.
void showNote(const std::string& text) {
    auto& director = engine::Director::instance();
    engine::Scene* scene = director.runningScene();
    if (!scene) return;
    for (engine::Node* child : std::vector<engine::Node*>(scene->children()))
        if (child->name() == engine::Notice::kName) child->removeFromParent();
    scene->addChild(engine::Notice::create(text, director.designSize()), engine::Notice::kZOrder);
}

} // namespace

DesktopGame::DesktopGame(DesktopOptions options, const KuriLaunch* launch)
    : options_(std::move(options)), launch_(launch) {}

DesktopGame::~DesktopGame() {
    if (audioOpener_.joinable()) audioOpener_.join();
    openedAudio_.reset(); // opened but never taken: closed before SDL quits
    engine::Director::instance().reset();
    engine::HostChannel::setCurrent(nullptr);
    engine::HostChannel::setDialogAnswerHandler({});
    engine::AudioEngine::instance().setDevice(nullptr);
    // No load decodes or lays out any more, then its text measures can go.
    engine::WebLoader::instance().shutdown();
    engine::sdl::TtfRasterizer::uninstall();
    engine::sdl::SdlImageDecoder::uninstall();
    renderer_.reset(); // before its window
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
    engine::trace::setSink(nullptr);
    traceFile_.close();
}

std::optional<int> DesktopGame::open(std::string& error) {
    engine::setLogEcho(options_.verbose ? engine::LogEcho::All : engine::LogEcho::Warnings);
    engine::sdl::SdlLog::routeToLog();
    if (!options_.trace.empty()) {
        if (!traceFile_.open(options_.trace, error)) {
            error = "--trace " + error;
            return 2;
        }
        engine::trace::setSink(&traceFile_);
    }
    engine::FileUtils::instance().setResourceRoot(options_.resources);
    // Heard before the lock is taken: a second launch finding the lock can ask.
    RaiseRequest::listen();
    // One asked of the program before this game heard: the window shows.
    if (launch_ && launch_->takeRaiseRequest && launch_->takeRaiseRequest()) RaiseRequest::note();
    // Before the store is opened: a second game must not touch it at all.
    const std::string store =
        options_.store.empty() ? engine::SettingsStore::defaultPath() : options_.store;
    if (launch_ && launch_->storeLock >= 0) {
        storeLock_.adopt(launch_->storeLock); // taken by the program, for this store
    } else if (!store.empty()) {
        std::string why;
        switch (storeLock_.acquire(store, why)) {
        case engine::InstanceLock::Result::Acquired:
            break;
        case engine::InstanceLock::Result::HeldByAnother: {
            error = why;
            // Started from a launcher no one sees standard error: the running
            // game shows itself, and a small window says why this one ends.
            bool raised = RaiseRequest::ask(storeLock_.holder());
            engine::logTag("main", "%s",
                           raised ? "asked the running game to show its window"
                                  : "the running game could not be asked to show");
            LaunchNotice::show("Kuri: already running",
                               {"栗子丰收已经在运行了。",
                                raised ? "已经把它的窗口调到前面。" : "请切换到正在运行的窗口。"},
                               options_.quitAfterFrames > 0 ? options_.quitAfterFrames / 60.0
                                                            : kNoticeSeconds);
            return 1;
        }
        case engine::InstanceLock::Result::Unavailable:
            engine::logWarning("main", "%s; a second kuri on this store would go unnoticed",
                               why.c_str());
            break;
        }
    }
    // Written on a thread of its own: the disk never holds up a frame.
    engine::SettingsStore::openShared(store, engine::SettingsWrites::OnThread);

    if (auto status = openWindow(error)) return status;

    auto& director = engine::Director::instance();
    // The game keeps a view that exists when it launches.
    director.setView(engine::View::create("kuri"));
    input_ = std::make_unique<DesktopInput>(director.touchDispatcher());
    updateWindowSize();

    engine::sdl::SdlImageDecoder::install();
    // The icon after the window shows: the first frame does not wait for it.
    setIcon();

    engine::sdl::TtfRasterizer::install();
    if (!options_.verbose) quietAudioLibraryErrors();
    startOpeningAudio();
    auto host = std::make_unique<engine::sdl::DesktopHostChannel>(
        engine::sdl::DesktopHostChannel::sdlServices(
            [](const engine::AlertRequest& request, std::function<void(int)> answer) {
                showDialog(request, std::move(answer));
            },
            [](const std::string& text) { showNote(text); }));
    if (engine::trace::enabled())
        engine::HostChannel::setCurrent(
            std::make_unique<engine::RecordingHostChannel>(std::move(host)));
    else
        engine::HostChannel::setCurrent(std::move(host));
    return std::nullopt;
}

std::optional<int> DesktopGame::openWindow(std::string& error) {
    GameWindow opened;
    if (launch_ && launch_->window && launch_->renderer) {
        opened.window = launch_->window;
        opened.renderer = launch_->renderer;
        opened.placementPath =
            windowPlacementPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
        opened.placement = {launch_->placementX, launch_->placementY, launch_->placementWidth,
                            launch_->placementHeight, false};
        if (launch_->softwareReason) opened.softwareReason = launch_->softwareReason;
        if (launch_->fullscreenReason) opened.fullscreenReason = launch_->fullscreenReason;
        engine::logTag("main", "the window shows the splash since launch");
    } else if (auto status = GameWindow::open(opened, error)) {
        return status;
    }
    sdlStarted_ = true;
    window_ = opened.window;
    placementPath_ = opened.placementPath;
    placement_ = opened.placement;
    if (!opened.softwareReason.empty())
        engine::logTag("render", "no accelerated renderer (%s); drawing in software",
                       opened.softwareReason.c_str());
    if (!opened.fullscreenReason.empty())
        engine::logWarning("main", "cannot switch fullscreen: %s", opened.fullscreenReason.c_str());
    renderer_ = engine::sdl::WindowRenderer::adopt(opened.renderer);
    return std::nullopt;
}

void DesktopGame::notePlacement() {
    GameWindow::readPlacement(window_, placement_);
}

void DesktopGame::writePlacement() {
    if (placementPath_.empty() || !window_ || placement_.width <= 0) return;
    notePlacement();
    placement_.fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    std::string why;
    if (!writeWindowPlacement(placementPath_, placement_, why))
        engine::logWarning("main", "the window's place is not kept: %s", why.c_str());
}

void DesktopGame::toggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    if (!full) notePlacement(); // the size to come back to
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        engine::logWarning("main", "cannot switch fullscreen: %s", SDL_GetError());
    if (full && placement_.width > 0) {
        // Back to the window as it was; not every window manager puts it back.
        SDL_SetWindowSize(window_, placement_.width, placement_.height);
        SDL_SetWindowPosition(window_, placement_.x, placement_.y);
    }
    if (renderer_) updateWindowSize();
}

void DesktopGame::setIcon() {
    std::string why;
    if (!engine::sdl::WindowRenderer::setIcon(window_, options_.resources + "/" + kIconPicture,
                                              why))
        engine::logWarning("main", "no window icon: %s", why.c_str());
}

void DesktopGame::startOpeningAudio() {
    audioOpener_ = std::thread([this] {
        std::string why;
        auto audio = engine::sdl::MixerAudio::open(why);
        std::lock_guard lock(audioMutex_);
        openedAudio_ = std::move(audio);
        audioFailure_ = std::move(why);
        audioOpened_.store(true, std::memory_order_release);
    });
}

void DesktopGame::takeOpenedAudio() {
    if (!audioOpened_.exchange(false, std::memory_order_acquire)) return;
    audioOpener_.join();
    std::lock_guard lock(audioMutex_);
    if (openedAudio_)
        engine::AudioEngine::instance().setDevice(std::move(openedAudio_));
    else
        engine::logWarning("audio", "%s; sound effects are silent", audioFailure_.c_str());
}

void DesktopGame::updateWindowSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &pw, &ph) != 0 || pw <= 0 || ph <= 0) {
        pw = w;
        ph = h;
    }
    engine::Size pixels{static_cast<float>(pw), static_cast<float>(ph)};
    if (engine::View* view = engine::Director::instance().view()) view->setFrameSize(pixels);
    input_->setWindowSize({static_cast<float>(w), static_cast<float>(h)}, pixels);
}

int DesktopGame::run(engine::Application& app) {
    auto& director = engine::Director::instance();
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) {
        engine::logTag("main", "the game did not start");
        finishPendingWork();
        director.reset();
        return 1;
    }
    // A game that made its own view still shows in this window.
    if (!director.view()) director.setView(engine::View::create("kuri"));
    renderer_->setDesignSize(director.designSize());
    updateWindowSize();

    FramePacer pacer(director.frameInterval(), kMaxCatchUp);
    pacer.start(SDL_GetTicks64());
    int64_t frames = 0;
    bool quit = false;
    bool presented = false;
    while (!quit) {
        if (engine::QuitSignal::requested()) {
            engine::logTag("main", "quitting on %s", engine::QuitSignal::signalName());
            break;
        }
        SDL_Event event;
        if (RaiseRequest::take()) {
            if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
            SDL_RaiseWindow(window_);
            engine::logTag("main", "raised the window for a second launch");
        }
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MOVED)
                notePlacement();
            switch (input_->handle(event, *director.view())) {
            case DesktopInput::Request::Quit:
                // The end comes within a second, whatever holds it up.
                engine::QuitSignal::beginQuit();
                quit = true;
                break;
            case DesktopInput::Request::Background:
                engine::logTag("input", "background");
                app.applicationDidEnterBackground();
                break;
            case DesktopInput::Request::Foreground:
                engine::logTag("input", "foreground");
                app.applicationWillEnterForeground();
                renderer_->invalidate(); // a window coming back may have lost its picture
                break;
            case DesktopInput::Request::Resized:
                updateWindowSize();
                notePlacement();
                break;
            case DesktopInput::Request::Back:
                // An open dialog is modal: Escape is its last button.
                if (engine::ModalDialog* dialog = engine::ModalDialog::top()) {
                    engine::logTag("input", "back taken by the dialog");
                    dialog->back();
                } else {
                    engine::logTag("input", "back %s",
                                   engine::backAnswerName(app.applicationDidRequestBack()));
                }
                break;
            case DesktopInput::Request::Accept:
                if (engine::ModalDialog* dialog = engine::ModalDialog::top()) {
                    engine::logTag("input", "enter taken by the dialog");
                    dialog->accept();
                }
                break;
            case DesktopInput::Request::Page: {
                // Nothing below a dialog moves.
                if (engine::ModalDialog::top()) break;
                const engine::PageRequest& page = input_->pageRequest();
                engine::logTag("input", "%s %s",
                               page.source == engine::PageRequest::Source::Wheel ? "wheel" : "key",
                               app.applicationDidRequestPage(page) ? "turned" : "ignored");
                break;
            }
            case DesktopInput::Request::ToggleFullscreen:
                toggleFullscreen();
                break;
            case DesktopInput::Request::Redraw:
                if (presented) {
                    renderer_->invalidate();
                    renderer_->present(director.drawList());
                }
                break;
            case DesktopInput::Request::None:
                break;
            }
        }
        if (quit) break;

        takeOpenedAudio();
        pacer.setInterval(director.frameInterval());
        int due = pacer.take(SDL_GetTicks64());
        for (int i = 0; i < due && !quit && !engine::QuitSignal::requested(); ++i) {
            if (autoplay_) autoplay_->beforeFrame();
            director.mainLoop();
            if (options_.quitAfterFrames > 0 && ++frames >= options_.quitAfterFrames) {
                engine::logTag("main", "quitting after %lld frames",
                               static_cast<long long>(frames));
                quit = true;
            }
        }
        if (due > 0 && !input_->isInBackground()) {
            renderer_->setDesignSize(director.designSize());
            renderer_->present(director.drawList());
            if (!presented)
                engine::logTag("main", launch_ && launch_->window
                                           ? "first frame of the game presented"
                                           : "first frame presented");
            presented = true;
        } else if (due == 0) {
            SDL_Delay(pacer.delayMs(SDL_GetTicks64()));
        }
    }
    engine::logTag("main", "%lld frames run, %lld presented",
                   static_cast<long long>(director.frame()),
                   static_cast<long long>(renderer_->presentCount()));
    finishPendingWork();
    writePlacement();
    // The screens end while the application they reach is still alive.
    director.reset();
    // Every value the game wrote must be kept: one that never was fails the run.
    std::vector<std::string> unsaved;
    const bool saved = engine::SettingsStore::flushShared(engine::QuitSignal::requested()
                                                              ? engine::SettingsStore::kQuitWait
                                                              : engine::SettingsStore::kExitWait,
                                                          unsaved);
    if (!saved)
        engine::logWarning("settings", "%s",
                           engine::SettingsStore::describeUnsaved(unsaved).c_str());
    // Closed while the lock still keeps another game off it.
    engine::SettingsStore::closeShared();
    // A trace that could not be written whole fails the run.
    engine::trace::setSink(nullptr);
    std::string why;
    if (!traceFile_.close(&why)) {
        engine::logWarning("main", "--trace %s: %s",
                           engine::quotedInput(options_.trace, 80).c_str(), why.c_str());
        return 1;
    }
    return saved ? 0 : 1;
}

} // namespace kuri
