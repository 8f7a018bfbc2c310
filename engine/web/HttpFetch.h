#pragma once

#include "engine/web/WebFetch.h"

#include <atomic>
#include <string>

namespace engine {

/// Fetches an http or https `url` on the calling thread, which it blocks (a
/// loader thread, never the frame loop), with the limits of WebFetch.h.
/// Natively a 3xx answer comes back with its Location; where the platform
/// follows redirects itself (the browser), the answer is the final page's.
/// Returns early, as a failure, once `cancelled` is true.
WebResponse fetchHttp(const std::string& url, const std::atomic<bool>& cancelled);

/// Starts the transport's process-wide state; called once by initWebFetch.
void initHttpFetch();

} // namespace engine
