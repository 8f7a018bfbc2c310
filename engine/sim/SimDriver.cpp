/*
 * Runs a game from a script, frame by frame, with no one watching. open() sets up the trace and
 * record files, launch() resets the shared engine state and starts the application, run() carries
 * out the commands and finish() puts the shared hooks back. Every command that takes time goes
 * through frames() to stepFrame(), which runs the main loop once. Touches from the script and from
 * the autoplay player meet in queueTouch(), which takes one per frame and records it. A command
 * that fails returns false with its reason in why, and run() adds the script line.
 */
#include "engine/sim/SimDriver.h"

#include "engine/base/QuotedInput.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/Random.h"
#include "engine/platform/Trace.h"
#include "engine/settings/SettingsStore.h"
#include "engine/sim/Autoplayer.h"
#include "engine/sim/ButtonLocator.h"
#include "engine/sim/ProcessStats.h"
#include "engine/sim/SceneTreeDump.h"
#include "engine/sim/SimScript.h"
#include "engine/touch/TouchDispatcher.h"

#if __has_include("engine/backends/sdl/Screenshot.h")
#include "engine/backends/sdl/Screenshot.h"
// Set where the SDL backend's header is present; without it the screenshot command fails with a
// message.
#define KURI_SIM_SCREENSHOT 1
#endif

#include <cstdio>
#include <thread>

namespace engine::headless {
namespace {

// The pixel size of the screenshots. The game's window takes its size from the options instead.
constexpr Size kFrameSize{640, 960};
// Used to turn frame numbers into clock seconds; it does not slow the run down to real time.
constexpr int kFramesPerSecond = 60;
// Script and autoplay touches share this one finger.
constexpr int kFinger = 0;

const char* currentScreen() {
    Scene* scene = Director::instance().runningScene();
    return scene ? scene->screenName() : "(no scene)";
}

} // namespace

SimDriver::SimDriver(SimOptions options) : options_(std::move(options)) {}

// Does nothing after an explicit finish(). Call that one first where a failed write matters, as
// the reason is lost here.
SimDriver::~SimDriver() {
    finish();
}

bool SimDriver::open(std::string& error) {
    if (!options_.trace.empty() && !traceFile_.open(options_.trace, error)) {
        error = "--trace " + error;
        return false;
    }
    if (!options_.record.empty() && !recorder_.open(options_.record, error)) {
        error = "--record " + error;
        // finish() does nothing until opened_ is set, so the trace file has to be closed here.
        traceFile_.close();
        return false;
    }
    setLogEcho(false);
    if (traceFile_.isOpen()) trace::setSink(&traceFile_);
    // Before the application layer installs its hooks: the text rasteriser
    // finds the bundled font (which pages are measured with on loader
    // threads) under this root when it is installed.
    if (!options_.resources.empty()) FileUtils::instance().setResourceRoot(options_.resources);
    opened_ = true;
    return true;
}

bool SimDriver::launch(Application& app, std::string& error) {
    auto& director = Director::instance();
    director.reset();
    // Nothing shows the frames: the draw list is built when a screenshot or
    // a tree dump reads it.
    director.setDrawsEveryFrame(false);
    MainThreadQueue::instance().reset();

    const std::time_t start = options_.startTime;
    // The game's time follows the frames, not the wall clock, so a slow machine sees the same
    // times. Whole seconds only: frame 150 reads as start + 2. The start is captured by value,
    // which keeps the clock independent of this object.
    Clock::setSource([start] {
        return start + static_cast<std::time_t>(Director::instance().frame() / kFramesPerSecond);
    });
    // Seeded before the application starts, so that random numbers drawn during its launch follow
    // the seed too.
    Random::seed(options_.seed);
    const Size window{static_cast<float>(options_.windowWidth),
                      static_cast<float>(options_.windowHeight)};
    // Set before the launch so that the application already finds a view when it starts.
    director.setView(View::create("kuri-sim", window));
    // The progress a run starts from (--set), written as the game would.
    for (const SimOptions::StoredSetting& s : options_.settings) {
        if (s.isBool)
            SettingsStore::shared().setBool(s.key, s.value != 0);
        else
            SettingsStore::shared().setInt(s.key, s.value);
    }

    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) {
        error = "the application did not start";
        return false;
    }
    // The game may have made a view of its own; the simulator's frame is fixed.
    if (View* view = director.view())
        view->setFrameSize(window);
    else
        director.setView(View::create("kuri-sim", window));
    return true;
}

bool SimDriver::finish(std::string* error) {
    // A repeated call reports true whatever the first one found, so the first call's result is the
    // one to keep.
    if (finished_ || !opened_) return true;
    finished_ = true;
    // Gives work on other threads up to the timeout to end before the director is reset. The
    // result is not looked at: the rest of the shutdown has to happen either way.
    MainThreadQueue::instance().waitUntilIdle(idleTimeout_);
    Director::instance().reset();
    std::string recordError, traceError;
    bool recorded = recorder_.close(&recordError);
    // The sink points at traceFile_, so it is unhooked before the file closes.
    trace::setSink(nullptr);
    bool traced = traceFile_.close(&traceError);
    Clock::setSource({});
    Random::useSystem();
    setLogEcho(true);
    if (error && !traced) *error = "--trace " + quotedInput(options_.trace, 80) + ": " + traceError;
    // Both files are closed whatever happens to either; when both fail, the record file's reason
    // replaces the trace file's.
    if (error && !recorded)
        *error = "--record " + quotedInput(options_.record, 80) + ": " + recordError;
    return traced && recorded;
}

int64_t SimDriver::frame() const {
    return Director::instance().frame();
}

bool SimDriver::stepFrame() {
    // The player moves before the main loop, so its touch is delivered by this very frame. If the
    // script has queued a touch already, the player's is refused.
    if (autoplaying_ && autoplayer_) autoplayer_->frame(*this);
    // Work handed to other threads has to be done before the frame runs; otherwise the frame in
    // which its result shows up would depend on thread speed.
    if (!MainThreadQueue::instance().waitUntilIdle(idleTimeout_)) return false;
    // Read before the main loop, which may change the scene: the report names the screen the frame
    // began on.
    const char* screen = currentScreen();
    // Taken after the wait above, so time spent on other threads' work does not count as frame
    // time, while a stall does.
    const auto start = std::chrono::steady_clock::now();
    if (stallMs_ > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(stallMs_));
        // A stall lengthens one frame and is then used up.
        stallMs_ = 0;
    }
    Director::instance().mainLoop();
    const auto took = std::chrono::steady_clock::now() - start;
    if (took > longest_.took) {
        // Rare after the first frames: the text is made only for a new longest.
        longest_.took = took;
        longest_.frame = frame();
        longest_.screen = screen;
        // Still tells whether this frame delivered a touch, which is why the flag is cleared
        // further down.
        if (!touchQueued_) {
            longest_.input = "none";
        } else {
            const char* phase = queuedPhase_ == Phase::Down   ? "down"
                                : queuedPhase_ == Phase::Move ? "move"
                                                              : "up";
            // A float takes at most 12 characters with %g, as in -3.40282e+38, so the longest text
            // needs 31 bytes with its end.
            char text[64];
            std::snprintf(text, sizeof text, "%s %g %g", phase, queuedPoint_.x, queuedPoint_.y);
            longest_.input = text;
        }
        // Testing inside this branch misses nothing: the first frame over the budget is longer
        // than all those before it, so it is a new longest too.
        if (options_.frameBudgetMs > 0 && took > std::chrono::milliseconds(options_.frameBudgetMs))
            overBudget_ = true;
    }
    // The touch has been delivered; the next frame may take another.
    touchQueued_ = false;
    // Comes after the touch or answer was recorded, so the recorder can tell the frame that
    // delivers it from an idle one.
    recorder_.frameStepped();
    return true;
}

// Gives, for example, "frame 120 took 34.5 ms on Title (input: down 10 20)".
std::string SimDriver::describe(const LongestFrame& f) {
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f", std::chrono::duration<double, std::milli>(f.took).count());
    return "frame " + std::to_string(f.frame) + " took " + ms + " ms on " + f.screen +
           " (input: " + f.input + ")";
}

bool SimDriver::queueTouch(Phase phase, Vec2 point) {
    // One touch per frame. A second caller gets false, and neither the queue nor the record file
    // sees its touch.
    if (touchQueued_) return false;
    touchQueued_ = true;
    queuedPhase_ = phase;
    queuedPoint_ = point;
    auto& touch = Director::instance().touchDispatcher();
    switch (phase) {
    case Phase::Down:
        touch.queueBegan(kFinger, point);
        // Written before the frame steps, so a crash while handling the touch still leaves its
        // line in the record.
        recorder_.touch("down", point);
        break;
    case Phase::Move:
        touch.queueMoved(kFinger, point);
        recorder_.touch("move", point);
        break;
    case Phase::Up:
        touch.queueEnded(kFinger, point);
        recorder_.touch("up", point);
        break;
    }
    return true;
}

bool SimDriver::touchDown(Vec2 point) {
    return queueTouch(Phase::Down, point);
}
bool SimDriver::touchMove(Vec2 point) {
    return queueTouch(Phase::Move, point);
}
bool SimDriver::touchUp(Vec2 point) {
    return queueTouch(Phase::Up, point);
}

SimResult SimDriver::run(const SimScript& script) {
    for (const ScriptCommand& c : script.commands()) {
        std::string why;
        bool quit = false;
        // The signal is checked after commands that succeeded as well, and it goes before why,
        // which frames() leaves empty when a signal stops it.
        if (!execute(c, why, quit) || QuitSignal::requested()) {
            if (QuitSignal::requested())
                return {1, std::string("stopped by ") + QuitSignal::signalName()};
            return {1, "line " + std::to_string(c.line) + ": " + why};
        }
        // Quitting skips the remaining commands and counts as success.
        if (quit) break;
    }
    return {};
}

bool SimDriver::execute(const ScriptCommand& c, std::string& why, bool& quit) {
    switch (c.op) {
    case ScriptOp::Wait:
    case ScriptOp::Frames:
        return frames(c.count, why);
    case ScriptOp::Stall:
        // The next frame's own work takes that long; nothing else runs meanwhile.
        stallMs_ = c.count;
        // Steps no frame itself; the stall waits for the next command that does.
        return true;
    case ScriptOp::Until:
        return until(c.word, c.count, why);
    case ScriptOp::Tap:
        return tap(c.from, why);
    case ScriptOp::Drag:
        return drag(c.from, c.to, c.count, why);
    case ScriptOp::Down:
        return input(Phase::Down, c.from, why);
    case ScriptOp::Move:
        return input(Phase::Move, c.from, why);
    case ScriptOp::Up:
        return input(Phase::Up, c.from, why);
    case ScriptOp::Press:
        return press(c.word, why);
    case ScriptOp::Background:
    case ScriptOp::Foreground:
        return lifecycle(c.op == ScriptOp::Background, why);
    case ScriptOp::Back:
        return back(why);
    case ScriptOp::Wheel:
        return wheel(c.from, c.dy, why);
    case ScriptOp::Key:
        return key(c.word, why);
    case ScriptOp::Answer:
        return answer(static_cast<int>(c.count), why);
    case ScriptOp::Autoplay:
        if (!autoplayer_) {
            why = "autoplay: no autoplay player is installed";
            return false;
        }
        // Any word other than "on" switches the player off.
        autoplaying_ = c.word == "on";
        return true;
    case ScriptOp::Screenshot:
        return screenshot(c.word, why);
    case ScriptOp::Tree:
        tree();
        return true;
    case ScriptOp::Stats:
        stats();
        return true;
    case ScriptOp::Expect:
        // Looks at the screen as it is now and steps no frame; until() is the one that waits.
        if (c.word == currentScreen()) return true;
        why = "expect " + c.word + ": the current screen is " + currentScreen();
        return false;
    case ScriptOp::Quit:
        quit = true;
        return true;
    }
    return true;
}

bool SimDriver::frames(int64_t n, std::string& why) {
    for (int64_t i = 0; i < n; ++i) {
        // Checked before each frame, so a long wait ends soon after the signal.
        if (QuitSignal::requested()) return false; // run() says why
        if (!stepFrame()) {
            why = "work on another thread did not finish within " +
                  std::to_string(idleTimeout_.count()) + " ms";
            return false;
        }
        if (overBudget_) {
            // A frame that long is a fault: the player saw the game stop.
            why = describe(longest_) + ", more than the frame budget of " +
                  std::to_string(options_.frameBudgetMs) + " ms";
            return false;
        }
    }
    return true;
}

// A scripted touch costs exactly one frame on success, the one that delivers it.
bool SimDriver::input(Phase phase, Vec2 point, std::string& why) {
    if (!queueTouch(phase, point)) {
        why = "a touch is already queued for this frame";
        return false;
    }
    return frames(1, why);
}

bool SimDriver::tap(Vec2 point, std::string& why) {
    // Two frames, as each takes one touch. If the first fails, the finger is not lifted.
    return input(Phase::Down, point, why) && input(Phase::Up, point, why);
}

// Takes n + 1 frames. With n = 4, a drag from x 0 to 100 goes down at 0, moves to 25, 50 and 75,
// and lifts at 100. With n = 1 there are no moves, just down and up.
bool SimDriver::drag(Vec2 from, Vec2 to, int64_t n, std::string& why) {
    if (!input(Phase::Down, from, why)) return false;
    for (int64_t i = 1; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        if (!input(Phase::Move, from + (to - from) * t, why)) return false;
    }
    return input(Phase::Up, to, why);
}

bool SimDriver::until(const std::string& screen, int64_t limit, std::string& why) {
    auto& director = Director::instance();
    for (int64_t i = 0;; ++i) {
        // Tested before the limit, so a screen reached by the last allowed frame still counts, and
        // a limit of 0 tests the current screen without stepping. The right name is not enough:
        // its entry has to be finished too.
        if (screen == currentScreen() && director.isEntryFinished()) return true;
        if (i == limit) break;
        if (!frames(1, why)) return false;
    }
    why = "until " + screen + ": not reached after " + std::to_string(limit) +
          " frames (the current screen is " + currentScreen() +
          (director.isInTransition() ? ", entering" : "") + ")";
    return false;
}

bool SimDriver::press(const std::string& name, std::string& why) {
    auto& director = Director::instance();
    Scene* scene = director.runningScene();
    if (!scene) {
        why = "press " + name + ": there is no screen";
        return false;
    }
    if (director.isInTransition()) {
        why = "press " + name + ": a screen transition is running, touches would be dropped";
        return false;
    }
    std::string reason;
    Node* target = ButtonLocator::find(*scene, name, reason);
    // Buttons go first; a label is the fallback. The reason from the button search is kept for the
    // message in case both find nothing.
    if (!target) target = ButtonLocator::findLabel(*scene, name);
    if (!target) {
        why = "press " + name + ": " + reason + ", and no visible label reads \"" + name + "\"";
        return false;
    }
    Size size = target->contentSize();
    // Taps the middle of the node's own box, converted to world coordinates, and so takes two
    // frames like any other tap.
    return tap(target->convertToWorldSpace({size.width / 2, size.height / 2}), why);
}

bool SimDriver::answer(int button, std::string& why) {
    if (!answer_) {
        why = "answer: no dialog hook is installed";
        return false;
    }
    if (!answer_(button)) {
        why = "answer " + std::to_string(button) + ": no open dialog took the answer";
        return false;
    }
    // Recorded once a dialog has taken it: a refused answer leaves no line, which would make the
    // replay fail at that point.
    recorder_.answer(button);
    // Steps the one frame that the recorder leaves out of its count after an answer.
    return frames(1, why);
}

bool SimDriver::lifecycle(bool background, std::string& why) {
    Application* app = Application::instance();
    const char* verb = background ? "background" : "foreground";
    if (!app) {
        why = std::string(verb) + ": there is no application";
        return false;
    }
    // Recorded before the application is called, so a crash in its handler leaves the line. No
    // frame is stepped here, which is why between() is used.
    recorder_.between(verb);
    if (background)
        app->applicationDidEnterBackground();
    else
        app->applicationWillEnterForeground();
    return true;
}

bool SimDriver::back(std::string& why) {
    Application* app = Application::instance();
    if (!app) {
        why = "back: there is no application";
        return false;
    }
    recorder_.between("back");
    // Nothing taking it is no failure: Escape on a screen without a back
    // action does nothing either.
    logTag("input", "back %s", backAnswerName(app->applicationDidRequestBack()));
    return true;
}

namespace {
// Sends a page request and logs what came of it, as "<what> turned|ignored".
bool page(const PageRequest& request, const std::string& what, std::string& why) {
    Application* app = Application::instance();
    if (!app) {
        why = what + ": there is no application";
        return false;
    }
    // An ignored request is logged but is no failure, so a script may page on a screen that has no
    // pages.
    logTag("input", "%s %s", what.c_str(),
           app->applicationDidRequestPage(request) ? "turned" : "ignored");
    return true;
}
} // namespace

bool SimDriver::wheel(Vec2 at, int dy, std::string& why) {
    // page() tests this as well, but by then the line would be in the record although nothing
    // received it.
    if (!Application::instance()) {
        why = "wheel: there is no application";
        return false;
    }
    char line[96];
    std::snprintf(line, sizeof line, "wheel %g %g %d", static_cast<double>(at.x),
                  static_cast<double>(at.y), dy);
    // Records dy with the sign the script used; the sign is turned for the page request alone, so
    // dy 1 asks for -1 page.
    recorder_.between(line);
    // A notch away from the player scrolls up, that is back.
    return page({PageRequest::Source::Wheel, -dy, at}, "wheel", why);
}

bool SimDriver::key(const std::string& name, std::string& why) {
    if (name == "Escape" || name == "Backspace") {
        if (!Application::instance()) {
            why = "key: there is no application";
            return false;
        }
        // Recorded as the key that was pressed, not as "back", though both make the same request.
        recorder_.between("key " + name);
        logTag("input", "back %s",
               backAnswerName(Application::instance()->applicationDidRequestBack()));
        return true;
    }
    struct Paging {
        const char* name;
        PageRequest::Source source;
        int steps;
    };
    // Negative steps page back, positive ones forward, the same sense as the wheel's request.
    static constexpr Paging kPaging[] = {
        {"PageUp", PageRequest::Source::PageKey, -1},
        {"PageDown", PageRequest::Source::PageKey, 1},
        {"Left", PageRequest::Source::ArrowKey, -1},
        {"Right", PageRequest::Source::ArrowKey, 1},
    };
    for (const Paging& p : kPaging)
        if (name == p.name) {
            // Without an application nothing is recorded, and page() below reports the failure.
            if (Application::instance()) recorder_.between("key " + name);
            // A key has no position, so the point that a wheel request carries stays empty.
            return page({p.source, p.steps, std::nullopt}, "key " + name, why);
        }
    why = "key " + name + ": no such key";
    return false;
}

bool SimDriver::screenshot(const std::string& file, std::string& why) {
#ifdef KURI_SIM_SCREENSHOT
    auto& director = Director::instance();
    // launch() turned off drawing for every frame, so the list has to be built now to match the
    // current scene.
    director.buildDrawList();
    if (sdl::writeScreenshot(director.drawList(), director.designSize(), file,
                             static_cast<int>(kFrameSize.width),
                             static_cast<int>(kFrameSize.height))) {
        // Told after the picture is written, so the observer can open the file.
        if (screenshotObserver_) screenshotObserver_(file);
        return true;
    }
    why = "screenshot " + file + ": could not write the picture";
    return false;
#else
    (void)file;
    why = "screenshot: not available";
    return false;
#endif
}

void SimDriver::stats() {
    // The figures go to the trace alone; without one the command succeeds and does nothing.
    if (!trace::enabled()) return;
    const ProcessStats s = ProcessStats::now();
    char longest[32];
    // The longest frame of the whole run so far; asking for it does not start a new measurement.
    std::snprintf(longest, sizeof longest, "%.1f",
                  std::chrono::duration<double, std::milli>(longest_.took).count());
    trace::raw("stats", "process",
               "{\"resident_kib\":" + std::to_string(s.residentKiB) + ",\"live\":" +
                   std::to_string(s.liveObjects) + ",\"longest_frame_ms\":" + longest + "}");
}

void SimDriver::tree() {
    // Leaves early to save building the draw list and the JSON when no trace would take them.
    if (!trace::enabled()) return;
    auto& director = Director::instance();
    Scene* scene = director.runningScene();
    // Drawn afresh so the quads belong to the nodes as they are now.
    director.buildDrawList();
    // Without a scene the entry is still written, with null as its value.
    trace::raw("tree", "root", scene ? sceneTreeJson(*scene, &director.drawList()) : "null");
}

} // namespace engine::headless
