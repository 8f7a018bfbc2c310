#pragma once

#include "engine/host/AlertRequest.h"
#include "engine/host/HostChannel.h"

#include <functional>
#include <string>

namespace engine::web {

/// The host of the browser build. "alertShow" shows a dialog drawn in the
/// game and answers with the pressed button's index among the non-empty
/// labels; "openUrl" opens an http or https link in a new tab;
/// "wcShareImage" shares its first text through the system share sheet, or
/// copies it and says so on screen; advertisement and analytics calls are
/// only noted (nothing is sent); any other method does nothing. Frame-loop
/// thread only.
class WebHostChannel : public HostChannel {
public:
    /// What the channel does in the page. Every member must be set.
    struct Services {
        /// Shows `request` over the game; `answer` is called once on the
        /// frame-loop thread with the pressed button's index, or -1 when the
        /// dialog went away unanswered.
        std::function<void(const AlertRequest& request, std::function<void(int)> answer)>
            showDialog;
        std::function<void(const std::string& url)> openUrl;
        std::function<void(const std::string& text)> share;
    };

    explicit WebHostChannel(Services services);

    void callStatic(std::string_view className, std::string_view method, std::string_view signature,
                    const std::vector<HostArg>& args) override;

    /// The page's own tab opener and share sheet; dialogs through `showDialog`.
    static Services
    pageServices(std::function<void(const AlertRequest&, std::function<void(int)>)> showDialog);

private:
    Services services_;
};

} // namespace engine::web
