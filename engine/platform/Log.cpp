/*
 * Formats a printf-style line once and hands the same text to standard error, the observer and the
 * trace, in that order. The public functions only collect their arguments and choose the tag and
 * the warning flag for emit(). The echo setting limits standard error alone.
 */
#include "engine/platform/Log.h"

#include "engine/platform/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {
namespace {

LogEcho gEcho = LogEcho::All;
LogObserver gObserver = nullptr;
void* gObserverContext = nullptr;

void emit(const char* tag, bool warning, const char* format, va_list args) {
    char buffer[1024];
    va_list copy;
    // The first pass uses up its argument list, so it works on a copy and leaves args for a second
    // pass.
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    std::string_view text;
    std::string longText;
    if (n < 0) {
        text = "(unformattable log line)";
    } else if (static_cast<size_t>(n) < sizeof buffer) {
        // vsnprintf returns the full length without the terminator, so 1023 characters still fit
        // the buffer and 1024 do not.
        text = std::string_view(buffer, static_cast<size_t>(n));
    } else {
        // The extra byte holds the terminator vsnprintf writes, and pop_back() drops it again.
        longText.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(longText.data(), longText.size(), format, args);
        longText.pop_back();
        text = longText;
    }
    if (gEcho == LogEcho::All || (warning && gEcho == LogEcho::Warnings))
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    // The text points into this call's local storage, so an observer must copy what it wants to
    // keep.
    if (gObserver) gObserver(tag, text, gObserverContext);
    trace::log(tag, text);
}

} // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit("debug", false, format, args);
    va_end(args);
}

void logTag(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(tag, false, format, args);
    va_end(args);
}

void logWarning(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(tag, true, format, args);
    va_end(args);
}

void setLogEcho(LogEcho echo) {
    gEcho = echo;
}

void setLogEcho(bool echo) {
    gEcho = echo ? LogEcho::All : LogEcho::None;
}

bool isLogEchoed() {
    return gEcho != LogEcho::None;
}

void setLogObserver(LogObserver observer, void* context) {
    gObserver = observer;
    gObserverContext = context;
}

} // namespace engine
