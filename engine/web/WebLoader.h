#pragma once

#include <functional>
#include <string>

namespace engine {

/// The outcome of one HTTP(S) request. Redirects are not followed: a 3xx
/// answer comes back with its Location.
struct WebResponse {
    bool ok = false; // a response arrived (any status)
    long status = 0;
    std::string body;
    std::string location; // of a redirect, as sent
    std::string error;    // why no response arrived
};

/// Fetches one URL on a thread of its own and posts the response to the
/// frame-loop thread, where `done` runs at the next frame. Counts as pending
/// work for the simulator until the response is queued.
void fetchAsync(const std::string& url, std::function<void(WebResponse)> done);

/// Limits of a fetch.
inline constexpr long kWebConnectTimeoutSeconds = 10;
inline constexpr long kWebTotalTimeoutSeconds = 20;
inline constexpr size_t kWebMaxBodyBytes = 2 * 1024 * 1024;

} // namespace engine
