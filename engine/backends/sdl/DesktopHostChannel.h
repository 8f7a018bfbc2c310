#pragma once

#include "engine/host/AlertRequest.h"
#include "engine/host/BrowsableUrl.h"
#include "engine/host/HostChannel.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

/// The host of the desktop window. "alertShow" shows a dialog drawn in the
/// game with the non-empty button labels in field order and answers with
/// the pressed button's index among them; "openUrl" hands http and https
/// links to the system browser and "wcShareImage" puts its first text on
/// the clipboard, each saying so in a short note on screen; advertisement
/// and analytics calls only write a debug line; any other method does
/// nothing. Frame-loop thread only.
///
/// The dialog belongs to the game's frame loop: nothing waits for the user,
/// and a dialog open when the window closes goes with it.
class DesktopHostChannel : public HostChannel {
public:
    /// One dialog: the buttons are the labels to show, left to right.
    using Dialog = AlertRequest;

    /// What the channel does on the desktop. Every member must be set.
    struct Services {
        /// Shows `dialog` over the game and returns at once; `answer` runs
        /// once, on the frame-loop thread, with the index of the pressed
        /// button, or -1 when the dialog went away without one.
        std::function<void(const Dialog& dialog, std::function<void(int)> answer)> showDialog;
        /// Opens an http(s) URL in the system browser; false when it cannot.
        std::function<bool(const std::string& url)> openUrl;
        /// Replaces the clipboard's text; false when it cannot.
        std::function<bool(const std::string& text)> setClipboardText;
        /// Shows `text` on screen for a moment.
        std::function<void(const std::string& text)> showNote;
    };

    explicit DesktopHostChannel(Services services);

    /// Does what the method asks (see the class comment); the class name
    /// and signature are not looked at.
    void callStatic(std::string_view className, std::string_view method, std::string_view signature,
                    const std::vector<HostArg>& args) override;

    /// SDL's browser launcher and clipboard (its video subsystem must be
    /// running), with the game's own dialogs and notes.
    static Services
    sdlServices(std::function<void(const Dialog&, std::function<void(int)>)> showDialog,
                std::function<void(const std::string&)> showNote);

    /// The notes shown after a link was opened and a text was shared.
    static constexpr const char* kOpenedNote = "已在浏览器中打开";
    static constexpr const char* kCopiedNote = "已复制到剪贴板";

    /// True for a link the browser may be given (see engine/host/BrowsableUrl.h).
    static bool isBrowsableUrl(std::string_view url) { return engine::isBrowsableUrl(url); }
    static constexpr size_t kMaxUrlBytes = kMaxBrowsableUrlBytes;

private:
    void alertShow(const std::vector<HostArg>& args);
    void openUrl(const std::vector<HostArg>& args);
    void shareText(const std::vector<HostArg>& args);

    Services services_;
};

} // namespace engine::sdl
