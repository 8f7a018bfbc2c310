#include "engine/backends/sdl/DesktopHostChannel.h"

#include "engine/host/BrowsableUrl.h"
#include "engine/host/HostCallArgs.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"

#include <SDL.h>
#include <optional>
#include <system_error>
#include <thread>

namespace engine::sdl {
namespace {

// Log lines are written on the frame-loop thread only.
void logLater(std::string line) {
    MainThreadQueue::instance().post(
        [line = std::move(line)] { logTag("host", "%s", line.c_str()); });
}

int showSdlDialog(const DesktopHostChannel::Dialog& dialog) {
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < dialog.buttons.size(); ++i)
        buttons.push_back({0, static_cast<int>(i), dialog.buttons[i].c_str()});
    // A box needs a way to close it; this one answers nothing.
    if (buttons.empty())
        buttons.push_back(
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, -1,
             "OK"});
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = nullptr; // no parent: see the class comment
    data.title = dialog.title.empty() ? "kuri" : dialog.title.c_str();
    data.message = dialog.message.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        logLater(std::string("cannot show a dialog: ") + SDL_GetError());
        return -1;
    }
    return pressed;
}

bool openSdlUrl(const std::string& url) {
    // SDL starts the desktop's opener (xdg-open) with the URL as a single
    // argument; no shell sees it.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    logTag("host", "cannot open %s: %s", url.c_str(), SDL_GetError());
    return false;
}

bool setSdlClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    logTag("host", "cannot set the clipboard: %s", SDL_GetError());
    return false;
}

} // namespace

DesktopHostChannel::DesktopHostChannel() : DesktopHostChannel(sdlServices()) {}

DesktopHostChannel::DesktopHostChannel(Services services) : services_(std::move(services)) {}

DesktopHostChannel::Services DesktopHostChannel::sdlServices() {
    return {showSdlDialog, openSdlUrl, setSdlClipboard};
}

void DesktopHostChannel::callStatic(std::string_view, std::string_view method, std::string_view,
                                    const std::vector<HostArg>& args) {
    if (method == "alertShow")
        alertShow(args);
    else if (method == "openUrl")
        openUrl(args);
    else if (method == "wcShareImage")
        shareText(args);
    else if (isAdOrAnalyticsCall(method))
        logTag("host", "%.*s: no advertisements or analytics on the desktop",
               static_cast<int>(method.size()), method.data());
}

void DesktopHostChannel::alertShow(const std::vector<HostArg>& args) {
    std::optional<Dialog> request = alertRequestOf(args);
    if (!request) {
        logTag("host", "alertShow: needs six texts (title, message, four buttons); not shown");
        return;
    }
    Dialog dialog = std::move(*request);

    // The answer follows the main-thread queue's protocol: posted, then the
    // work counted as done.
    auto& queue = MainThreadQueue::instance();
    queue.beginPending();
    try {
        std::thread([show = services_.showDialog, dialog = std::move(dialog)] {
            int pressed = show(dialog);
            if (pressed >= 0 && static_cast<size_t>(pressed) < dialog.buttons.size())
                HostChannel::deliverDialogAnswer(pressed);
            else
                logLater("dialog closed without an answer");
            MainThreadQueue::instance().endPending();
        }).detach();
    } catch (const std::system_error& e) {
        logTag("host", "alertShow: cannot start the dialog thread: %s", e.what());
        queue.endPending();
    }
}

void DesktopHostChannel::openUrl(const std::vector<HostArg>& args) {
    const std::string* url = textArgAt(args, 0);
    if (!url) {
        logTag("host", "openUrl: no URL given");
        return;
    }
    if (!isBrowsableUrl(*url)) {
        logTag("host", "openUrl: refused %s (only http and https links open in the browser)",
               printableForLog(*url).c_str());
        return;
    }
    services_.openUrl(*url);
}

void DesktopHostChannel::shareText(const std::vector<HostArg>& args) {
    const std::string* text = textArgAt(args, 0);
    if (!text) {
        logTag("host", "wcShareImage: no text to share");
        return;
    }
    if (services_.setClipboardText(*text))
        logTag("host", "shared text copied to the clipboard: %s", text->c_str());
}

} // namespace engine::sdl
