/*
 * Turns script text into a list of ScriptCommand values, checking every argument before anything
 * is stored. parse() feeds the stream line by line to parseLine(), which cuts the comment, splits
 * the rest into words, finds the command in kSyntax and lets one switch case check the words and
 * fill the fields. Times given in seconds become whole frames here, except for stall, which keeps
 * milliseconds. A command is appended only when its case set `ok`; otherwise the table's usage
 * text becomes the error.
 */
#include "engine/sim/SimScript.h"

#include "engine/base/NumberText.h"
#include "engine/base/QuotedInput.h"
#include "engine/touch/Touch.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>
#include <system_error>

namespace engine::headless {
namespace {

constexpr double kFramesPerSecond = 60;

struct Syntax {
    const char* name;
    ScriptOp op;
    const char* usage;
};

// The only link from a script word to its ScriptOp: an op without a row here cannot be reached
// from a script. `usage` is shown as it stands after "bad arguments, usage: ", so it has to agree
// with the checks in parseLine().
constexpr Syntax kSyntax[] = {
    {"wait", ScriptOp::Wait, "wait SECONDS"},
    {"stall", ScriptOp::Stall, "stall SECONDS (more than 0, at most 60)"},
    {"frames", ScriptOp::Frames, "frames N"},
    {"until", ScriptOp::Until, "until SCREEN [SECONDS]"},
    {"tap", ScriptOp::Tap, "tap X Y"},
    {"drag", ScriptOp::Drag, "drag X1 Y1 X2 Y2 [SECONDS]"},
    {"down", ScriptOp::Down, "down X Y"},
    {"move", ScriptOp::Move, "move X Y"},
    {"up", ScriptOp::Up, "up X Y"},
    {"press", ScriptOp::Press, "press NAME|TEXT"},
    {"background", ScriptOp::Background, "background"},
    {"foreground", ScriptOp::Foreground, "foreground"},
    {"back", ScriptOp::Back, "back"},
    {"wheel", ScriptOp::Wheel, "wheel X Y DY"},
    {"key", ScriptOp::Key, "key Escape|Backspace|PageUp|PageDown|Left|Right"},
    {"answer", ScriptOp::Answer, "answer N"},
    {"autoplay", ScriptOp::Autoplay, "autoplay on|off"},
    {"screenshot", ScriptOp::Screenshot, "screenshot FILE"},
    {"tree", ScriptOp::Tree, "tree"},
    {"stats", ScriptOp::Stats, "stats"},
    {"expect", ScriptOp::Expect, "expect SCREEN"},
    {"quit", ScriptOp::Quit, "quit"},
};

// The isfinite test matters to callers: NaN compares false with everything and would slip through
// range checks such as `seconds < 0`.
bool parseFloat(const std::string& token, float& out) {
    return readFloat(token, out) && std::isfinite(out);
}

bool parseDouble(const std::string& token, double& out) {
    return readDouble(token, out) && std::isfinite(out);
}

bool parseInt(const std::string& token, int64_t& out) {
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, out);
    // Requiring `ptr == end` refuses trailing characters, as in "12x"; a number too large for
    // int64_t sets `ec`.
    return ec == std::errc() && ptr == end;
}

// Seconds to whole frames; `positive` refuses zero.
bool parseSeconds(const std::string& token, bool positive, int64_t& frames) {
    double seconds = 0;
    if (!parseDouble(token, seconds) || seconds < 0) return false;
    // Checked on the double before framesFor(), so that the rounded result always fits an int64_t.
    if (seconds * kFramesPerSecond > static_cast<double>(SimScript::kMaxFrames)) return false;
    frames = SimScript::framesFor(seconds);
    // Tests the seconds, not the frames: 0.005 passes as positive yet gives 0.3, hence 0 frames.
    return !positive || seconds > 0;
}

// A touch point, clamped as the touch dispatcher would clamp it, so that a
// record of the run holds the point the game saw.
bool parsePoint(const std::string& x, const std::string& y, Vec2& out) {
    if (!parseFloat(x, out.x) || !parseFloat(y, out.y)) return false;
    out = clampTouchPoint(out);
    return true;
}

} // namespace

bool SimScript::isKeyName(std::string_view name) {
    for (std::string_view k : kKeyNames)
        if (k == name) return true;
    return false;
}

// Rounds to the nearest frame: 0.1 s gives 6, 0.02 s gives 1.2 and so 1.
int64_t SimScript::framesFor(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * kFramesPerSecond));
}

bool SimScript::parseLine(const std::string& text, int line, std::vector<ScriptCommand>& out,
                          std::string& error) {
    std::string_view body = text;
    // A `#` cuts the line wherever it stands, even inside the text of press or a file name.
    if (size_t hash = body.find('#'); hash != std::string_view::npos) body = body.substr(0, hash);
    std::istringstream words{std::string(body)};
    std::vector<std::string> args;
    for (std::string w; words >> w;)
        args.push_back(std::move(w));
    // A blank or comment-only line succeeds and adds no command.
    if (args.empty()) return true;

    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax)
        if (args[0] == s.name) syntax = &s;
    if (!syntax) {
        error = "unknown command " + quotedInput(args[0]);
        return false;
    }
    ScriptCommand c;
    c.op = syntax->op;
    c.line = line;
    const size_t n = args.size() - 1;
    bool ok = false;
    switch (c.op) {
    case ScriptOp::Wait:
        ok = n == 1 && parseSeconds(args[1], false, c.count);
        break;
    case ScriptOp::Frames:
        ok = n == 1 && parseInt(args[1], c.count) && c.count >= 0 && c.count <= kMaxFrames;
        break;
    case ScriptOp::Until:
        // Without a second argument the limit is 60 s, that is 3600 frames; parseSeconds()
        // overwrites it otherwise.
        c.count = framesFor(60);
        ok = (n == 1 || n == 2) && (n == 1 || parseSeconds(args[2], true, c.count));
        if (ok) c.word = args[1];
        break;
    case ScriptOp::Tap:
    case ScriptOp::Down:
    case ScriptOp::Move:
    case ScriptOp::Up:
        ok = n == 2 && parsePoint(args[1], args[2], c.from);
        break;
    case ScriptOp::Drag:
        c.count = framesFor(0.1);
        ok = (n == 4 || n == 5) && parsePoint(args[1], args[2], c.from) &&
             parsePoint(args[3], args[4], c.to) && (n == 4 || parseSeconds(args[5], true, c.count));
        // A very short time rounds to 0 frames; a drag lasts at least one.
        if (c.count < 1) c.count = 1;
        break;
    case ScriptOp::Answer:
        ok = n == 1 && parseInt(args[1], c.count) && c.count >= 0 && c.count <= INT32_MAX;
        break;
    case ScriptOp::Wheel: {
        int64_t dy = 0;
        // The range is checked in 64 bits before the cast to int, so a huge number is refused
        // rather than wrapped into range.
        ok = n == 3 && parsePoint(args[1], args[2], c.from) && parseInt(args[3], dy) && dy != 0 &&
             dy >= -kMaxWheelNotches && dy <= kMaxWheelNotches;
        c.dy = static_cast<int>(dy);
        break;
    }
    case ScriptOp::Key:
        ok = n == 1 && isKeyName(args[1]);
        if (ok) c.word = args[1];
        break;
    case ScriptOp::Autoplay:
        ok = n == 1 && (args[1] == "on" || args[1] == "off");
        if (ok) c.word = args[1];
        break;
    case ScriptOp::Press: {
        // The rest of the line as written: a label's text may hold spaces.
        ok = n >= 1;
        // Only white space can precede the command word, so the first match is the command itself.
        // "press Play  now " yields "Play  now", with the inner spaces kept.
        std::string_view rest = body.substr(body.find(args[0]) + args[0].size());
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
            rest.remove_prefix(1);
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
            rest.remove_suffix(1);
        if (ok) c.word = std::string(rest);
        break;
    }
    case ScriptOp::Stall: {
        double seconds = 0;
        ok = n == 1 && parseDouble(args[1], seconds) && seconds > 0 && seconds <= 60;
        // Milliseconds, not frames: 0.25 s is stored as 250.
        if (ok) c.count = std::llround(seconds * 1000);
        break;
    }
    case ScriptOp::Screenshot:
    case ScriptOp::Expect:
        ok = n == 1;
        if (ok) c.word = args[1];
        break;
    case ScriptOp::Background:
    case ScriptOp::Foreground:
    case ScriptOp::Back:
    case ScriptOp::Tree:
    case ScriptOp::Stats:
    case ScriptOp::Quit:
        ok = n == 0;
        break;
    }
    if (!ok) {
        error = std::string("bad arguments, usage: ") + syntax->usage;
        return false;
    }
    out.push_back(std::move(c));
    return true;
}

bool SimScript::parse(std::istream& in, std::string& error) {
    // Drops the result of an earlier parse. After a failure the commands before the bad line
    // remain.
    commands_.clear();
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        ++line;
        std::string reason;
        if (!parseLine(text, line, commands_, reason)) {
            error = "line " + std::to_string(line) + ": " + reason;
            return false;
        }
    }
    // getline() stops alike at the end and on a read error; only bad() tells them apart.
    if (in.bad()) {
        error = "cannot read the script";
        return false;
    }
    return true;
}

} // namespace engine::headless
