#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace engine {

/// The outcome of one request. Redirects are not followed: a 3xx answer
/// comes back with its Location.
struct WebResponse {
    bool ok = false; // a response arrived (any status)
    long status = 0;
    std::string body;
    std::string location; // of a redirect, as sent
    std::string error;    // why no response arrived
};

/// Limits of a fetch (pages and their pictures alike).
inline constexpr long kWebConnectTimeoutSeconds = 10;
inline constexpr long kWebTotalTimeoutSeconds = 20;
inline constexpr size_t kWebMaxBodyBytes = 2 * 1024 * 1024;

/// Fetches `url` on the calling thread, which it blocks (a loader thread,
/// never the frame loop). http and https go through libcurl with the limits
/// above; a `file:` URL is read only when it names a regular file that
/// resolves, symbolic links followed, inside the directory `fileRoot` (empty:
/// no file is read), and then answers status 200. Every other URL, and a
/// file outside the root or missing, is refused with `error` set. Returns
/// early, as a failure, once `cancelled` is true.
WebResponse fetchUrl(const std::string& url, const std::string& fileRoot,
                     const std::atomic<bool>& cancelled);

/// Starts libcurl's process-wide state; call once on the frame-loop thread
/// before any fetch (the loader does).
void initWebFetch();

} // namespace engine
