#pragma once

#include <string_view>

namespace engine {

/// Writes one printf-style debug line under the tag "debug". Every line also
/// reaches the trace when one is open.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// The same under an explicit tag.
void logTag(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Whether log lines are echoed to standard error (on by default; the
/// simulator turns it off and relies on the trace).
void setLogEcho(bool echo);
/// Whether log lines are echoed to standard error now.
bool isLogEchoed();

/// Observer of every log line, for tests; nullptr removes it.
using LogObserver = void (*)(std::string_view tag, std::string_view text, void* context);
void setLogObserver(LogObserver observer, void* context);

} // namespace engine
