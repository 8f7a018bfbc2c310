/*
 * Routes host calls by method name to one of three injected services, or just to the log.
 * Arguments are picked out by helpers first, and a null link or text means the service is not
 * called.
 */
#include "engine/backends/web/WebHostChannel.h"

#include "engine/backends/web/BrowserPage.h"
#include "engine/host/HostCallArgs.h"
#include "engine/platform/Log.h"

namespace engine::web {

WebHostChannel::WebHostChannel(Services services) : services_(std::move(services)) {}

WebHostChannel::Services WebHostChannel::pageServices(
    std::function<void(const AlertRequest&, std::function<void(int)>)> showDialog) {
    // The order must follow the members of Services: openUrl and share have the same type, so
    // swapping them would still compile.
    return {std::move(showDialog), page::openInNewTab, page::share};
}

void WebHostChannel::callStatic(std::string_view, std::string_view method, std::string_view,
                                const std::vector<HostArg>& args) {
    // Class name and signature play no part in the choice.
    if (method == "alertShow") {
        showAlert(args, services_.showDialog);
    } else if (method == "openUrl") {
        if (const std::string* url = browsableUrlArg(args, "a tab")) services_.openUrl(*url);
    } else if (method == "wcShareImage") {
        const std::string* text = textArgAt(args, 0);
        if (text)
            services_.share(*text);
        else
            logTag("host", "wcShareImage: no text to share");
    } else if (isAdOrAnalyticsCall(method)) {
        logTag("host", "%.*s: recorded; the browser build sends nothing",
               static_cast<int>(method.size()), method.data());
    }
}

} // namespace engine::web
