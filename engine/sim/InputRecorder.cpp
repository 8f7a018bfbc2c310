/*
 * Keeps the frames between inputs as a count and writes it only when the next input or the close
 * comes. An input first puts out that count as a frames line, then its own line. The frame that
 * delivers a touch or an answer stays out of the count, because replaying the input's line steps
 * it.
 */
#include "engine/sim/InputRecorder.h"

#include "engine/base/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cstring>

namespace engine::headless {
namespace {

// Shortest text that reads back as the same float, so a replay touches
// exactly the same points.
void appendFloat(std::string& out, float v) {
    out += shortestText(v);
}

} // namespace

InputRecorder::~InputRecorder() {
    close();
}

bool InputRecorder::open(const std::string& path, std::string& error) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // Frames are counted even with no file open, so a new recording has to start from zero.
    idleFrames_ = 0;
    nextFrameIsInput_ = false;
    return true;
}

bool InputRecorder::close(std::string* error) {
    if (!file_) return true;
    flushFrames();
    // The error flag of a stream stays set, so this also catches a line that failed long before
    // the close.
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    int why = errno;
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        why = errno;
    }
    file_ = nullptr;
    if (!ok && error) *error = std::string("cannot be written: ") + std::strerror(why);
    return ok;
}

void InputRecorder::touch(std::string_view verb, Vec2 point) {
    if (!file_) return;
    std::string line(verb);
    line.push_back(' ');
    appendFloat(line, point.x);
    line.push_back(' ');
    appendFloat(line, point.y);
    flushFrames();
    writeLine(line);
    nextFrameIsInput_ = true;
}

void InputRecorder::answer(int button) {
    if (!file_) return;
    flushFrames();
    writeLine("answer " + std::to_string(button));
    nextFrameIsInput_ = true;
}

void InputRecorder::between(std::string_view line) {
    if (!file_) return;
    flushFrames();
    writeLine(line);
}

void InputRecorder::frameStepped() {
    // Touch down, three frames, touch up gives the down line, "frames 2", then the up line.
    if (nextFrameIsInput_)
        nextFrameIsInput_ = false;
    else
        ++idleFrames_;
}

void InputRecorder::flushFrames() {
    if (idleFrames_ == 0) return;
    writeLine("frames " + std::to_string(idleFrames_));
    idleFrames_ = 0;
}

void InputRecorder::writeLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    // Out at once, so a run that crashes leaves the inputs that led there.
    std::fflush(file_);
}

} // namespace engine::headless
