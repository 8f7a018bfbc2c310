/*
 * Writes trace lines to a file it owns or to standard output, which it only borrows. Write errors
 * are not reported per line; they surface in close(), which open() and the destructor also call.
 */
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

bool TraceFile::close(std::string* error) {
    if (!file_) return true;
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    // Saved at once, because fclose() may overwrite errno; the first failure is the one reported.
    int why = errno;
    if (ownsFile_ && std::fclose(file_) != 0 && ok) {
        ok = false;
        why = errno;
    }
    // Standard output lives on, so its error flag is cleared to keep it out of a later close().
    if (!ownsFile_) std::clearerr(file_);
    file_ = nullptr;
    ownsFile_ = false;
    if (!ok && error) *error = std::string("cannot be written: ") + std::strerror(why);
    return ok;
}

void TraceFile::writeLine(std::string_view jsonLine) {
    if (!file_) return;
    std::fwrite(jsonLine.data(), 1, jsonLine.size(), file_);
    std::fputc('\n', file_);
}

} // namespace engine
