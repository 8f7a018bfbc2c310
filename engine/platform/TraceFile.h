#pragma once

#include "engine/platform/Trace.h"

#include <cstdio>
#include <string>

namespace engine {

/// A trace sink writing one JSON object a line to a file or to standard
/// output. Lines are buffered and flushed when the file is closed.
class TraceFile : public trace::Sink {
public:
    TraceFile() = default;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;
    ~TraceFile() override;

    /// Opens `path` for writing ("-" is standard output); false with the
    /// reason in `error` when it cannot be created.
    bool open(const std::string& path, std::string& error);
    /// Flushes and closes; standard output is flushed and left open. False,
    /// with the reason in `error` when given, when a line could not be
    /// written (a full disk, say).
    bool close(std::string* error = nullptr);
    bool isOpen() const { return file_ != nullptr; }

    void writeLine(std::string_view jsonLine) override;

private:
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
};

} // namespace engine
