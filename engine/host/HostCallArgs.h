#pragma once

#include "engine/host/HostChannel.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The text argument at `index`, or nullptr when there is none (or it is
/// an integer).
const std::string* textArgAt(const std::vector<HostArg>& args, size_t index);

/// The link of an "openUrl" call when a browser may be given it; nothing,
/// and a log line saying why, otherwise. `where` ends the refusal's line
/// ("the browser", "a tab").
const std::string* browsableUrlArg(const std::vector<HostArg>& args, const char* where);

/// True for the advertisement and analytics calls, which a host without
/// such services only notes.
bool isAdOrAnalyticsCall(std::string_view method);

/// `text` cut to a log line's worth, control characters shown as '?'.
std::string printableForLog(std::string_view text);

} // namespace engine
