/*
 * Carries out host calls, which arrive as a method name and a list of arguments, as desktop
 * actions: a message box, the browser or the clipboard. callStatic picks a handler, and the
 * handler checks its arguments before it acts, logging and giving up when they do not fit. Links
 * and shared text are handled on the calling thread. A dialog gets a detached thread that reports
 * back through the main-thread queue and keeps the queue's pending count raised until it is done.
 * The SDL calls sit behind Services, so the same checks run with other implementations.
 */
#include "engine/backends/sdl/DesktopHostChannel.h"

#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"

#include <SDL.h>
#include <array>
#include <system_error>
#include <thread>

namespace engine::sdl {
namespace {

constexpr size_t kDialogTexts = 6; // title, message, button0..3

// The text argument at `index`, or nullptr when there is none.
const std::string* textAt(const std::vector<HostArg>& args, size_t index) {
    // get_if yields nullptr when the argument holds another type, so callers see a missing and a
    // mistyped argument alike.
    return index < args.size() ? std::get_if<std::string>(&args[index]) : nullptr;
}

// Compares the whole name, case included. A name found neither here nor among the handlers leaves
// callStatic without a log line.
bool isQuietCall(std::string_view method) {
    static constexpr std::array<std::string_view, 7> kQuiet = {
        "showDomobBanner",       "hideDomobBanner", "showDomobBanner2", "hideDomobBanner2",
        "showDomobInterstitial", "setupAppview",    "setupEvent"};
    for (std::string_view quiet : kQuiet)
        if (method == quiet) return true;
    return false;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// `text` cut to a log line's worth, control characters shown as '?'.
std::string printable(std::string_view text) {
    // The limit counts bytes, not characters: a text of 250 bytes becomes its first 200 plus
    // "...".
    std::string out(text.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (text.size() > out.size()) out += "...";
    return out;
}

// Log lines are written on the frame-loop thread only.
void logLater(std::string line) {
    // The closure owns the line, since the thread that posted it may have ended by the time the
    // queue runs it.
    MainThreadQueue::instance().post(
        [line = std::move(line)] { logTag("host", "%s", line.c_str()); });
}

// Each button's id is its position in dialog.buttons, so the id SDL reports can be returned
// unchanged. The SDL structures only point into `dialog`, which must stay alive until the box
// closes.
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
    // SDL stores the pressed button's id here. -1 is no valid index, so callers read it as no
    // answer.
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        // This runs on a dialog thread, so the error text is fetched here, where SDL keeps it, and
        // only the finished line goes to the queue.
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

bool DesktopHostChannel::isBrowsableUrl(std::string_view url) {
    if (url.size() > kMaxUrlBytes) return false;
    size_t hostStart = 0;
    if (startsWithNoCase(url, "https://"))
        hostStart = 8;
    else if (startsWithNoCase(url, "http://"))
        hostStart = 7;
    else
        return false;
    if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '?' ||
        url[hostStart] == '#')
        return false;
    // Read as unsigned, bytes from 0x80 up count as large values rather than negative ones, so
    // non-ASCII text in a link passes this test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

void DesktopHostChannel::callStatic(std::string_view, std::string_view method, std::string_view,
                                    const std::vector<HostArg>& args) {
    if (method == "alertShow")
        alertShow(args);
    else if (method == "openUrl")
        openUrl(args);
    else if (method == "wcShareImage")
        shareText(args);
    else if (isQuietCall(method))
        logTag("host", "%.*s: no advertisements or analytics on the desktop",
               static_cast<int>(method.size()), method.data());
}

void DesktopHostChannel::alertShow(const std::vector<HostArg>& args) {
    // Once this check has passed, the textAt results below can be dereferenced without a test for
    // nullptr.
    bool wellFormed = args.size() == kDialogTexts;
    for (size_t i = 0; wellFormed && i < kDialogTexts; ++i)
        wellFormed = textAt(args, i) != nullptr;
    if (!wellFormed) {
        logTag("host", "alertShow: needs six texts (title, message, four buttons); not shown");
        return;
    }
    // Empty labels are dropped and the rest close up. Labels "", "Yes", "", "No" become Yes and
    // No, and pressing No answers 1, not 3.
    Dialog dialog{*textAt(args, 0), *textAt(args, 1), {}};
    for (size_t i = 2; i < kDialogTexts; ++i)
        if (!textAt(args, i)->empty()) dialog.buttons.push_back(*textAt(args, i));

    // The answer follows the main-thread queue's protocol: posted, then the
    // work counted as done.
    auto& queue = MainThreadQueue::instance();
    // Raised before the thread starts; otherwise a quick dialog could lower the count before it
    // was raised.
    queue.beginPending();
    try {
        // The thread takes its own copies of the service and the dialog, so it needs neither this
        // channel nor `args` while the user makes up their mind.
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
        // No thread exists to lower the count, so it is balanced here.
        queue.endPending();
    }
}

void DesktopHostChannel::openUrl(const std::vector<HostArg>& args) {
    const std::string* url = textAt(args, 0);
    if (!url) {
        logTag("host", "openUrl: no URL given");
        return;
    }
    if (!isBrowsableUrl(*url)) {
        // Refused text may hold line breaks or be very long, hence the detour through printable.
        logTag("host", "openUrl: refused %s (only http and https links open in the browser)",
               printable(*url).c_str());
        return;
    }
    services_.openUrl(*url);
}

void DesktopHostChannel::shareText(const std::vector<HostArg>& args) {
    const std::string* text = textAt(args, 0);
    if (!text) {
        logTag("host", "wcShareImage: no text to share");
        return;
    }
    // The SDL service logs its own failure, so this reports success only.
    if (services_.setClipboardText(*text))
        logTag("host", "shared text copied to the clipboard: %s", text->c_str());
}

} // namespace engine::sdl
