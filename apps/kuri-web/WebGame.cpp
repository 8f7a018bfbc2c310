#include "apps/kuri-web/WebGame.h"

#include "apps/kuri-web/PageAudio.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backends/sdl/MixerAudio.h"
#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/backends/sdl/TtfRasterizer.h"
#include "engine/backends/sdl/WindowRenderer.h"
#include "engine/backends/web/BrowserPage.h"
#include "engine/backends/web/BrowserStorage.h"
#include "engine/backends/web/WebHostChannel.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/files/FileUtils.h"
#include "engine/host/RecordingHostChannel.h"
#include "engine/node/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"
#include "engine/settings/SettingsStore.h"
#include "engine/sim/LiveAutoplay.h"
#include "engine/sim/SceneTreeDump.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/ModalDialog.h"

#include <algorithm>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

namespace kuri {
namespace {

// Fewer idle frames than this are run: a sleep would save nothing.
constexpr int64_t kShortestSleep = 2;
// How often a sleeping game looks whether its last sound has ended.
constexpr double kAudioCheckMs = 250;

} // namespace

WebGame::WebGame(engine::headless::SimOptions options) : options_(std::move(options)) {}

WebGame::~WebGame() {
    if (current_ == this) current_ = nullptr;
    engine::trace::setSink(nullptr);
}

bool WebGame::open(std::string& error) {
    engine::setLogEcho(engine::LogEcho::Warnings);
    if (!options_.trace.empty()) {
        if (!traceFile_.open(options_.trace, error)) return false;
        engine::trace::setSink(&traceFile_);
    }
    engine::FileUtils::instance().setResourceRoot(options_.resources);
    engine::web::syncStoreToBrowser(engine::SettingsStore::openShared(options_.store));
    // The progress a page starts from (set=KEY=VALUE), written as the game would.
    for (const auto& s : options_.settings) {
        if (s.isBool)
            engine::SettingsStore::shared().setBool(s.key, s.value != 0);
        else
            engine::SettingsStore::shared().setInt(s.key, s.value);
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    // The page sizes the canvas (CSS); SDL follows it at the pixel ratio.
    window_ =
        SDL_CreateWindow("Kuri", 0, 0, 320, 480, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot use the canvas: ") + SDL_GetError();
        return false;
    }
    renderer_ = engine::sdl::WindowRenderer::create(window_);
    if (!renderer_) {
        error = std::string("cannot draw on the canvas: ") + SDL_GetError();
        return false;
    }
    auto& director = engine::Director::instance();
    director.setView(engine::View::create("kuri"));
    updateCanvasSize();

    engine::sdl::SdlImageDecoder::install();
    engine::sdl::TtfRasterizer::install();
    // The browser keeps the sound suspended until the first touch.
    std::string why;
    if (auto mixer = engine::sdl::MixerAudio::open(why)) {
        auto audio = std::make_unique<PageAudio>(std::move(mixer));
        audio_ = audio.get();
        engine::AudioEngine::instance().setDevice(std::move(audio));
    } else
        engine::logWarning("audio", "%s; sound effects are silent", why.c_str());

    auto host =
        std::make_unique<engine::web::WebHostChannel>(engine::web::WebHostChannel::pageServices(
            [this](const engine::AlertRequest& request, std::function<void(int)> answer) {
                showDialog(request, std::move(answer));
            }));
    if (engine::trace::enabled())
        engine::HostChannel::setCurrent(
            std::make_unique<engine::RecordingHostChannel>(std::move(host)));
    else
        engine::HostChannel::setCurrent(std::move(host));
    return true;
}

bool WebGame::start(std::unique_ptr<engine::Application> app) {
    app_ = std::move(app);
    auto& director = engine::Director::instance();
    app_->initGLContextAttrs();
    if (!app_->applicationDidFinishLaunching()) {
        engine::logWarning("main", "the game did not start");
        return false;
    }
    if (!director.view()) director.setView(engine::View::create("kuri"));
    renderer_->setDesignSize(director.designSize());
    updateCanvasSize();
    current_ = this;
    engine::web::page::gameStarted();
    // One step an animation frame; the browser pauses them in a hidden tab.
    pacer_.restart(emscripten_get_now());
    requestFrame();
    return true;
}

int WebGame::frameThunk(double refreshMs, void* self) {
    static_cast<WebGame*>(self)->frame(refreshMs);
    return 0; // the next one is asked for by scheduleNext()
}

void WebGame::wakeThunk(void* self) {
    auto* game = static_cast<WebGame*>(self);
    game->wakeTimer_ = 0;
    game->wakeUp(true);
}

void WebGame::requestFrame() {
    if (frameRequested_) return;
    frameRequested_ = true;
    emscripten_request_animation_frame(&WebGame::frameThunk, this);
}

void WebGame::frame(double refreshMs) {
    frameRequested_ = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Input comes from the page's pointer events; SDL is asked only
        // about the canvas's size.
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_RESIZED ||
                                              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            updateCanvasSize();
    }
    auto& director = engine::Director::instance();
    pacer_.setInterval(1000.0 * director.animationInterval());
    const int steps = pacer_.stepsFor(refreshMs);
    for (int i = 0; i < steps; ++i) {
        if (autoplay_) autoplay_->beforeFrame();
        director.mainLoop();
    }
    if (steps > 0 && !hidden_) {
        renderer_->setDesignSize(director.designSize());
        // A frame that changed nothing is not drawn again: the canvas
        // already shows its picture, so it counts as shown all the same.
        renderer_->present(director.drawList());
        engine::web::page::framePresented(director.frame(),
                                          emscripten_get_now() - pacer_.lastDue());
        if (!presented_) {
            presented_ = true;
            engine::logTag("main", "first frame presented");
            engine::web::page::firstFramePresented();
        }
    }
    scheduleNext();
}

void WebGame::scheduleNext() {
    // The player acts on frames of its own: it never lets the game sleep.
    const int64_t idle = autoplay_ ? 0 : engine::Director::instance().idleFrames();
    if (idle < kShortestSleep) {
        requestFrame();
        return;
    }
    asleep_ = true;
    quietenAudio();
    // A frame asked for while the last one ran may sleep again: one wake-up.
    if (wakeTimer_ != 0) emscripten_clear_timeout(wakeTimer_);
    wakeTimer_ = 0;
    if (idle == engine::Director::kIdleForever) return;
    // Woken half a frame before the first frame with work falls due, so
    // the animation frame after it runs that frame.
    const double wakeAt = pacer_.dueOf(idle) - 0.5 * pacer_.interval();
    wakeTimer_ = emscripten_set_timeout(&WebGame::wakeThunk,
                                        std::max(0.0, wakeAt - emscripten_get_now()), this);
}

void WebGame::quietenThunk(void* self) {
    auto* game = static_cast<WebGame*>(self);
    game->audioTimer_ = 0;
    game->quietenAudio();
}

void WebGame::quietenAudio() {
    if (!audio_ || !asleep_ || audioTimer_ != 0 || audio_->quieten()) return;
    audioTimer_ = emscripten_set_timeout(&WebGame::quietenThunk, kAudioCheckMs, this);
}

void WebGame::wakeUp(bool countPassed) {
    if (!asleep_) {
        requestFrame();
        return;
    }
    asleep_ = false;
    for (long* timer : {&wakeTimer_, &audioTimer_}) {
        if (*timer != 0) emscripten_clear_timeout(*timer);
        *timer = 0;
    }
    // The frames slept through did nothing: they are counted, not run (at
    // most the idle ones, however late this wake-up).
    const int64_t first = engine::Director::instance().frame() + 1;
    if (countPassed && !hidden_) {
        const int64_t skipped =
            engine::Director::instance().skipIdleFrames(pacer_.dueBy(emscripten_get_now()));
        if (skipped > 0) engine::web::page::framesSkipped(first, skipped);
    }
    // No burst of steps for the time asleep: the next animation frame runs
    // one, and the clock goes on from it.
    pacer_.restart(emscripten_get_now());
    requestFrame();
}

void WebGame::updateCanvasSize() {
    int pw = 0, ph = 0;
    if (SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &pw, &ph) != 0 || pw <= 0 || ph <= 0)
        SDL_GetWindowSize(window_, &pw, &ph);
    if (engine::View* view = engine::Director::instance().view())
        view->setFrameSize({static_cast<float>(pw), static_cast<float>(ph)});
}

void WebGame::touch(int phase, int finger, engine::Vec2 point) {
    wakeUp(true);
    auto& touches = engine::Director::instance().touchDispatcher();
    switch (phase) {
    case 0:
        touches.queueBegan(finger, point);
        break;
    case 1:
        touches.queueMoved(finger, point);
        break;
    case 2:
        touches.queueEnded(finger, point);
        break;
    default:
        touches.queueCancelled(finger, point);
        break;
    }
}

void WebGame::back() {
    wakeUp(true);
    if (dialog_) {
        dialog_->back();
        return;
    }
    engine::logTag("input", "back %s", engine::backAnswerName(app_->applicationDidRequestBack()));
}

void WebGame::page(const engine::PageRequest& request) {
    wakeUp(true);
    if (dialog_) return; // the dialog is modal: nothing below it moves
    const char* what = request.source == engine::PageRequest::Source::Wheel ? "wheel" : "key";
    engine::logTag("input", "%s %s", what,
                   app_->applicationDidRequestPage(request) ? "turned" : "ignored");
}

void WebGame::accept() {
    wakeUp(true);
    if (dialog_) dialog_->accept();
}

void WebGame::lifecycle(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
        engine::logTag("input", "background");
        wakeUp(false);
        app_->applicationDidEnterBackground();
    } else {
        engine::logTag("input", "foreground");
        // Time spent hidden is not played: frames go on from now.
        wakeUp(false);
        pacer_.restart(emscripten_get_now());
        app_->applicationWillEnterForeground();
    }
}

void WebGame::dumpTree() {
    if (!engine::trace::enabled()) return;
    engine::Scene* scene = engine::Director::instance().runningScene();
    engine::trace::raw(
        "tree", "root",
        scene ? engine::headless::sceneTreeJson(*scene, &engine::Director::instance().drawList())
              : "null");
}

void WebGame::showDialog(const engine::AlertRequest& request, std::function<void(int)> answer) {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene || dialog_) {
        engine::logTag("host", "alertShow: %s", scene ? "a dialog is already open" : "no screen");
        answer(-1);
        return;
    }
    auto dialog = engine::ModalDialog::create(request, engine::Director::instance().designSize(),
                                              [this, answer](int pressed) {
                                                  dialog_ = nullptr;
                                                  answer(pressed);
                                              });
    dialog_ = dialog.get();
    scene->addChild(dialog, engine::ModalDialog::kZOrder);
}

} // namespace kuri
