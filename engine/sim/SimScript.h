#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace engine::headless {

/// The commands of a simulator script.
enum class ScriptOp {
    Wait,
    Frames,
    Until,
    Tap,
    Drag,
    Down,
    Move,
    Up,
    Press,
    Background,
    Foreground,
    Back,
    Wheel,
    Key,
    Answer,
    Autoplay,
    Screenshot,
    Tree,
    Stats,
    Expect,
    Stall,
    Quit,
};

/// One parsed line. Which fields count depends on the command.
struct ScriptCommand {
    ScriptOp op = ScriptOp::Quit;
    /// 1-based line in the script.
    int line = 0;
    /// Frames to advance (wait, frames), the time limit of until and the
    /// length of a drag, all in whole frames; the button of answer; the
    /// milliseconds of a stall.
    int64_t count = 0;
    /// Touch point (tap, down, move, up; a drag's start).
    Vec2 from;
    /// A drag's end.
    Vec2 to;
    /// Wheel notches (wheel): positive away from the player, that is up.
    int dy = 0;
    /// Screen name (until, expect), picture name (press), file (screenshot);
    /// "on" or "off" for autoplay; the key's name (key).
    std::string word;
};

/// A whole script, parsed before anything runs so that a mistake on a late
/// line costs no simulated time.
class SimScript {
public:
    /// Parses `in` one line at a time (`#` starts a comment). False, with
    /// "line N: reason" in `error`, for an unknown command or bad arguments.
    bool parse(std::istream& in, std::string& error);
    /// Parses one line; false with the reason (without the line number).
    static bool parseLine(const std::string& text, int line, std::vector<ScriptCommand>& out,
                          std::string& error);

    const std::vector<ScriptCommand>& commands() const { return commands_; }

    /// The keys `key NAME` presses: Escape and Backspace go back, the others page.
    static constexpr std::string_view kKeyNames[] = {"Escape",   "Backspace", "PageUp",
                                                     "PageDown", "Left",      "Right"};
    static bool isKeyName(std::string_view name);
    /// Most wheel notches one `wheel` line turns, either way.
    static constexpr int64_t kMaxWheelNotches = 100;

    /// Frames in `seconds` of simulated time at 60 frames a second, rounded.
    static int64_t framesFor(double seconds);

    /// Longest stretch one command may advance (about 190 simulated days).
    static constexpr int64_t kMaxFrames = 1'000'000'000;

private:
    std::vector<ScriptCommand> commands_;
};

} // namespace engine::headless
