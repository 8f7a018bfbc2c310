#include "engine/platform/TraceFile.h"

#include <cerrno>
#include <cstring>

namespace engine {

TraceFile::~TraceFile() {
    close();
}

bool TraceFile::open(const std::string& path, std::string& error) {
    close();
    if (path == "-") {
        file_ = stdout;
        ownsFile_ = false;
        return true;
    }
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    ownsFile_ = true;
    return true;
}

void TraceFile::close() {
    if (!file_) return;
    if (ownsFile_)
        std::fclose(file_);
    else
        std::fflush(file_);
    file_ = nullptr;
    ownsFile_ = false;
}

void TraceFile::writeLine(std::string_view jsonLine) {
    if (!file_) return;
    std::fwrite(jsonLine.data(), 1, jsonLine.size(), file_);
    std::fputc('\n', file_);
}

} // namespace engine
