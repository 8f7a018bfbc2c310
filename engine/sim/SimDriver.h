#pragma once

#include "engine/base/Geometry.h"
#include "engine/platform/TraceFile.h"
#include "engine/sim/AutoplayInput.h"
#include "engine/sim/InputRecorder.h"
#include "engine/sim/SimOptions.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Application;
}

namespace engine::headless {

class Autoplayer;
class SimScript;
struct ScriptCommand;

/// How a run ended: status 0 when the script ran through, 1 when a command
/// failed (the reason in `message`), 2 for a usage error.
struct SimResult {
    int status = 0;
    std::string message;
};

/// Runs the game without a window: whole frames of exactly 1/60 s, input
/// from a script (or the autoplay player), a JSON-lines trace.
///
/// Seams it installs at launch: the clock reads the start time plus one
/// second for every 60 frames since launch (the trace's "f", which restarts
/// at 0); the random source is seeded; log lines go to the trace only; a
/// 640 x 960 pixel view named "kuri-sim" is in place before the application
/// starts (an application that makes its own view gets that frame size).
///
/// Work posted from other threads (see MainThreadQueue) is waited for
/// before every frame, so it is delivered on the frame after it was
/// requested, whatever the thread timing.
///
/// Use: open(), let the application layer install its hooks, launch(),
/// run(), finish().
class SimDriver : public AutoplayInput {
public:
    explicit SimDriver(SimOptions options);
    SimDriver(const SimDriver&) = delete;
    SimDriver& operator=(const SimDriver&) = delete;
    /// Finishes the run if finish() was not called.
    ~SimDriver() override;

    const SimOptions& options() const { return options_; }

    // --- hooks of the application layer ---------------------------------
    /// Delivers `answer N` to the open native dialog; true when one took
    /// it. The answer then reaches the game from another thread following
    /// MainThreadQueue's protocol.
    using AnswerHandler = std::function<bool(int button)>;
    void setAnswerHandler(AnswerHandler handler) { answer_ = std::move(handler); }
    /// The player behind `autoplay on` (not owned; it must outlive the run).
    void setAutoplayer(Autoplayer* player) { autoplayer_ = player; }
    /// Hears the file of every screenshot once it is written whole (the
    /// browser build hands the picture to its page).
    using ScreenshotObserver = std::function<void(const std::string& file)>;
    void setScreenshotObserver(ScreenshotObserver observer) {
        screenshotObserver_ = std::move(observer);
    }
    /// How long a frame waits for work on other threads before the run
    /// fails (30 s unless set).
    void setIdleTimeout(std::chrono::milliseconds timeout) { idleTimeout_ = timeout; }

    // --- the run ------------------------------------------------------------
    /// Opens the trace and the record file, routes log lines to the trace
    /// and sets the resource root. False, with the reason in `error`, when
    /// a file cannot be created (a usage error).
    bool open(std::string& error);
    /// Installs the clock, random and view seams, writes the options'
    /// stored settings to the shared store (opened by then) and calls
    /// `app`'s applicationDidFinishLaunching() at frame 0. False, with the
    /// reason in `error`, when the application refuses to start.
    bool launch(Application& app, std::string& error);
    /// Runs the commands in order until one fails or `quit`.
    SimResult run(const SimScript& script);
    /// Ends the run: waits for work on other threads, ends the running
    /// scene, closes the trace and the record, restores the seams. Safe to
    /// call twice. False, with the reason in `error` when given, when the
    /// trace or the record could not be written whole.
    bool finish(std::string* error = nullptr);

    // --- frames and input (script commands and the autoplay player) --------
    /// Steps one frame: the autoplay player's turn, the wait for work on
    /// other threads, then Director::mainLoop. False when that work did not
    /// finish within the idle timeout.
    bool stepFrame();
    /// Frames since launch.
    int64_t frame() const override;
    /// Queue a touch of finger 0 (design point, origin bottom-left) for the
    /// coming frame and record it. One touch a frame: false, and nothing is
    /// queued, when one is already waiting.
    bool touchDown(Vec2 point) override;
    bool touchMove(Vec2 point) override;
    bool touchUp(Vec2 point) override;
    /// A touch is queued for the coming frame.
    bool isTouchQueued() const { return touchQueued_; }

    /// The frame whose own work (Director::mainLoop, without the wait for
    /// other threads) took the longest wall time so far.
    struct LongestFrame {
        std::chrono::nanoseconds took{0};
        int64_t frame = 0;
        /// The screen current when the frame began.
        std::string screen;
        /// The input that frame delivered: "down X Y", "move X Y", "up X Y"
        /// or "none".
        std::string input;
    };
    const LongestFrame& longestFrame() const { return longest_; }
    /// "frame N took M ms on SCREEN (input: ...)".
    static std::string describe(const LongestFrame& frame);

private:
    enum class Phase { Down, Move, Up };
    bool queueTouch(Phase phase, Vec2 point);
    /// Queues a touch and steps the frame that delivers it.
    bool input(Phase phase, Vec2 point, std::string& why);
    /// Runs one command; false with the reason in `why`.
    bool execute(const ScriptCommand& c, std::string& why, bool& quit);
    bool frames(int64_t n, std::string& why);
    bool tap(Vec2 point, std::string& why);
    bool drag(Vec2 from, Vec2 to, int64_t frames, std::string& why);
    bool until(const std::string& screen, int64_t limit, std::string& why);
    bool press(const std::string& name, std::string& why);
    bool answer(int button, std::string& why);
    bool lifecycle(bool background, std::string& why);
    /// The player's back request (Escape), between frames.
    bool back(std::string& why);
    /// A wheel turned `dy` notches (positive up) over design point `at`,
    /// between frames.
    bool wheel(Vec2 at, int dy, std::string& why);
    /// A key pressed between frames: Escape and Backspace go back, Page
    /// Up/Down and Left/Right page.
    bool key(const std::string& name, std::string& why);
    bool screenshot(const std::string& file, std::string& why);
    void tree();
    /// Writes the process's resident memory and live objects to the trace.
    void stats();

    SimOptions options_;
    TraceFile traceFile_;
    InputRecorder recorder_;
    AnswerHandler answer_;
    ScreenshotObserver screenshotObserver_;
    Autoplayer* autoplayer_ = nullptr;
    bool autoplaying_ = false;
    bool touchQueued_ = false;
    // This frame's input, for the longest frame's record.
    Phase queuedPhase_ = Phase::Down;
    Vec2 queuedPoint_;
    LongestFrame longest_;
    bool overBudget_ = false;
    int64_t stallMs_ = 0; // `stall`: wall time the next frame spends before its work
    bool opened_ = false;
    bool finished_ = false;
    std::chrono::milliseconds idleTimeout_{30000};
};

} // namespace engine::headless
