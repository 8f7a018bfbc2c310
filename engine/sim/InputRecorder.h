#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine::headless {

/// Writes every input that reached the game as a script that replays it:
/// `frames N` for the frames in between, then the input's own line. Touch
/// and answer lines each advance one frame when replayed (the frame that
/// delivers them); background, foreground, back, wheel and key lines advance
/// none.
/// Each input line is written out as it happens, so a run that crashes
/// leaves every input up to its last one (the frames after it are not
/// written).
class InputRecorder {
public:
    InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    ~InputRecorder();

    /// Creates `path`; false with the reason in `error`.
    bool open(const std::string& path, std::string& error);
    /// Writes the frames stepped since the last input and closes the file.
    /// False, with the reason in `error` when given, when the file could not
    /// be written whole.
    bool close(std::string* error = nullptr);
    bool isOpen() const { return file_ != nullptr; }

    /// A touch (`verb` down, move or up) delivered by the coming frame.
    void touch(std::string_view verb, Vec2 point);
    /// A dialog answer delivered by the coming frame.
    void answer(int button);
    /// An input delivered between frames (background, foreground, back, a
    /// wheel turn, a key).
    void between(std::string_view line);
    /// One frame was stepped.
    void frameStepped();

private:
    void flushFrames();
    void writeLine(std::string_view line);

    std::FILE* file_ = nullptr;
    int64_t idleFrames_ = 0;
    bool nextFrameIsInput_ = false;
};

} // namespace engine::headless
