#pragma once

#include "engine/host/AlertRequest.h"
#include "engine/host/BrowsableUrl.h"
#include "engine/host/HostChannel.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

/// The host of the desktop window. "alertShow" opens a native message box
/// with the non-empty button labels in field order and answers with the
/// pressed button's index among them; "openUrl" hands http and https links
/// to the system browser; "wcShareImage" puts its first text on the
/// clipboard; advertisement and analytics calls only write a debug line;
/// any other method does nothing. Frame-loop thread only.
///
/// A message box blocks whoever shows it, so each dialog runs on a thread
/// of its own and the frame loop never waits. SDL documents message boxes
/// for the main thread, but a box without a parent window is shown from a
/// child process on X11 and Wayland, which is safe from any thread; the
/// desktop build targets those. A dialog still open when the game quits is
/// left to its child process and its answer goes nowhere.
class DesktopHostChannel : public HostChannel {
public:
    /// One native dialog: the buttons are the labels to show, left to right.
    using Dialog = AlertRequest;

    /// What the channel does on the desktop. Every member must be set.
    struct Services {
        /// Shows `dialog` and waits for the user: the index of the pressed
        /// button, or -1 when it was closed without one or could not be
        /// shown. Called on a dialog thread.
        std::function<int(const Dialog& dialog)> showDialog;
        /// Opens an http(s) URL in the system browser; false when it cannot.
        std::function<bool(const std::string& url)> openUrl;
        /// Replaces the clipboard's text; false when it cannot.
        std::function<bool(const std::string& text)> setClipboardText;
    };

    /// A channel on SDL's message box, browser launcher and clipboard (SDL's
    /// video subsystem must be running for the clipboard).
    DesktopHostChannel();
    /// A channel on other services (tests).
    explicit DesktopHostChannel(Services services);

    /// Does what the method asks (see the class comment); the class name
    /// and signature are not looked at.
    void callStatic(std::string_view className, std::string_view method, std::string_view signature,
                    const std::vector<HostArg>& args) override;

    /// The services through SDL.
    static Services sdlServices();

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
