#pragma once

#include <string_view>

namespace engine {

/// Writes one printf-style debug line under the tag "debug". Every line also
/// reaches the trace when one is open.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// The same under an explicit tag.
void logTag(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// A line a user needs to see: something does not work as it should (a
/// store that cannot be used, no sound, a missing file). Like logTag, and
/// echoed to standard error also when only warnings are.
void logWarning(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Which log lines are echoed to standard error. The trace gets every line
/// whatever the echo.
enum class LogEcho { None, Warnings, All };
void setLogEcho(LogEcho echo);
/// All lines (the default) or none (the simulator, which relies on the trace).
void setLogEcho(bool echo);
/// Whether warnings are echoed to standard error now (all lines or warnings).
bool isLogEchoed();

/// Observer of every log line, for tests; nullptr removes it.
using LogObserver = void (*)(std::string_view tag, std::string_view text, void* context);
void setLogObserver(LogObserver observer, void* context);

} // namespace engine
