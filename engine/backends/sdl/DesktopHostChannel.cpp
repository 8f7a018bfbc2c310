/*
 * Carries out host calls on the desktop by choosing an action from the method name alone. The
 * actions go through the functions in services_, so the channel itself does not depend on how
 * dialogs, links, clipboard or notes are provided; sdlServices fills in SDL's versions of two of
 * them. Notes are shown only after the action they report has succeeded.
 */
#include "engine/backends/sdl/DesktopHostChannel.h"

#include "engine/host/BrowsableUrl.h"
#include "engine/host/HostCallArgs.h"
#include "engine/platform/Log.h"

#include <SDL.h>
#include <optional>

namespace engine::sdl {
namespace {

bool openSdlUrl(const std::string& url) {
    // SDL starts the desktop's opener (xdg-open) with the URL as a single
    // argument; no shell sees it.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    logTag("host", "cannot open %s: %s", url.c_str(), SDL_GetError());
    return false;
}

bool setSdlClipboard(const std::string& text) {
    // SDL returns 0 for success, which becomes true here.
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    logTag("host", "cannot set the clipboard: %s", SDL_GetError());
    return false;
}

} // namespace

DesktopHostChannel::DesktopHostChannel(Services services) : services_(std::move(services)) {}

DesktopHostChannel::Services DesktopHostChannel::sdlServices(
    std::function<void(const Dialog&, std::function<void(int)>)> showDialog,
    std::function<void(const std::string&)> showNote) {
    // The order must follow the fields of Services. The URL and clipboard functions have the same
    // type, so swapping them would still compile.
    return {std::move(showDialog), openSdlUrl, setSdlClipboard, std::move(showNote)};
}

void DesktopHostChannel::callStatic(std::string_view, std::string_view method, std::string_view,
                                    const std::vector<HostArg>& args) {
    // An unknown method falls through the whole chain and is ignored without a log line.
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
    showAlert(args, services_.showDialog);
}

void DesktopHostChannel::openUrl(const std::vector<HostArg>& args) {
    // A null result means there is no link to open, so neither the browser nor the note is
    // reached.
    if (const std::string* url = browsableUrlArg(args, "the browser"))
        if (services_.openUrl(*url)) services_.showNote(kOpenedNote);
}

void DesktopHostChannel::shareText(const std::vector<HostArg>& args) {
    const std::string* text = textArgAt(args, 0);
    if (!text) {
        logTag("host", "wcShareImage: no text to share");
        return;
    }
    if (services_.setClipboardText(*text)) {
        logTag("host", "shared text copied to the clipboard: %s", text->c_str());
        services_.showNote(kCopiedNote);
    }
}

} // namespace engine::sdl
