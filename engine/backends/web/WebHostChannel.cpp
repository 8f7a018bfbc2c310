#include "engine/backends/web/WebHostChannel.h"

#include "engine/backends/web/BrowserPage.h"
#include "engine/host/BrowsableUrl.h"
#include "engine/host/HostCallArgs.h"
#include "engine/platform/Log.h"

namespace engine::web {

WebHostChannel::WebHostChannel(Services services) : services_(std::move(services)) {}

WebHostChannel::Services WebHostChannel::pageServices(
    std::function<void(const AlertRequest&, std::function<void(int)>)> showDialog) {
    return {std::move(showDialog), page::openInNewTab, page::share};
}

void WebHostChannel::callStatic(std::string_view, std::string_view method, std::string_view,
                                const std::vector<HostArg>& args) {
    if (method == "alertShow") {
        alertShow(args);
    } else if (method == "openUrl") {
        const std::string* url = textArgAt(args, 0);
        if (!url)
            logTag("host", "openUrl: no URL given");
        else if (!isBrowsableUrl(*url))
            logTag("host", "openUrl: refused %s (only http and https links open in a tab)",
                   printableForLog(*url).c_str());
        else
            services_.openUrl(*url);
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

void WebHostChannel::alertShow(const std::vector<HostArg>& args) {
    std::optional<AlertRequest> request = alertRequestOf(args);
    if (!request) {
        logTag("host", "alertShow: needs six texts (title, message, four buttons); not shown");
        return;
    }
    const size_t buttons = request->buttons.size();
    services_.showDialog(*request, [buttons](int pressed) {
        if (pressed >= 0 && static_cast<size_t>(pressed) < buttons)
            HostChannel::deliverDialogAnswer(pressed);
        else
            logTag("host", "dialog closed without an answer");
    });
}

} // namespace engine::web
