#include "apps/kuri-web/WebGame.h"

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

#include <cmath>
#include <emscripten.h>

namespace kuri {
namespace {

// Steps run at once to catch up after a stall (a hidden tab, a slow frame).
constexpr int64_t kMaxCatchUp = 4;
// A display at 60 Hz calls a little early or late; a step falls due this
// much of a frame before its time, so each refresh runs exactly one.
constexpr double kEarlyFraction = 0.25;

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
    if (auto audio = engine::sdl::MixerAudio::open(why))
        engine::AudioEngine::instance().setDevice(std::move(audio));
    else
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
    startMs_ = emscripten_get_now();
    engine::web::page::gameStarted();
    // One call an animation frame; the browser pauses them in a hidden tab.
    emscripten_set_main_loop_arg(&WebGame::frameThunk, this, 0, 0);
    return true;
}

void WebGame::frameThunk(void* self) {
    static_cast<WebGame*>(self)->frame();
}

void WebGame::frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Input comes from the page's pointer events; SDL is asked only
        // about the canvas's size.
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_RESIZED ||
                                              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            updateCanvasSize();
    }
    auto& director = engine::Director::instance();
    const double interval = 1000.0 * director.animationInterval();
    const double now = emscripten_get_now();
    // Frame k falls due at the start of its interval, k intervals after the
    // first: it is stepped and shown then.
    int64_t due = static_cast<int64_t>(std::floor((now - startMs_) / interval + kEarlyFraction)) +
                  1 - framesRun_;
    if (due > kMaxCatchUp) {
        // Too far behind: run a few and count afresh from here.
        framesRun_ += due - kMaxCatchUp;
        due = kMaxCatchUp;
    }
    for (int64_t i = 0; i < due; ++i) {
        if (autoplay_) autoplay_->beforeFrame();
        director.mainLoop();
        ++framesRun_;
    }
    if (due > 0 && !hidden_) {
        renderer_->setDesignSize(director.designSize());
        // A frame that changed nothing is not drawn again: the canvas
        // already shows its picture, so it counts as shown all the same.
        renderer_->present(director.drawList());
        // The newest frame fell due its number of intervals after the start.
        const double due = startMs_ + static_cast<double>(framesRun_ - 1) * interval;
        engine::web::page::framePresented(framesRun_ - 1, emscripten_get_now() - due);
        if (!presented_) {
            presented_ = true;
            engine::logTag("main", "first frame presented");
            engine::web::page::firstFramePresented();
        }
    }
}

void WebGame::updateCanvasSize() {
    int pw = 0, ph = 0;
    if (SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &pw, &ph) != 0 || pw <= 0 || ph <= 0)
        SDL_GetWindowSize(window_, &pw, &ph);
    if (engine::View* view = engine::Director::instance().view())
        view->setFrameSize({static_cast<float>(pw), static_cast<float>(ph)});
}

void WebGame::touch(int phase, int finger, engine::Vec2 point) {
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
    if (dialog_) {
        dialog_->back();
        return;
    }
    engine::logTag("input", "back %s", engine::backAnswerName(app_->applicationDidRequestBack()));
}

void WebGame::page(const engine::PageRequest& request) {
    if (dialog_) return; // the dialog is modal: nothing below it moves
    const char* what = request.source == engine::PageRequest::Source::Wheel ? "wheel" : "key";
    engine::logTag("input", "%s %s", what,
                   app_->applicationDidRequestPage(request) ? "turned" : "ignored");
}

void WebGame::accept() {
    if (dialog_) dialog_->accept();
}

void WebGame::lifecycle(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
        engine::logTag("input", "background");
        app_->applicationDidEnterBackground();
    } else {
        engine::logTag("input", "foreground");
        app_->applicationWillEnterForeground();
        // Time spent hidden is not played: frames go on from now.
        startMs_ = emscripten_get_now() -
                   framesRun_ * 1000.0 * engine::Director::instance().animationInterval();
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
