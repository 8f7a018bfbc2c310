/*
 * Turns a dialog call's argument list into a request, has the supplied callback display it, and
 * passes a valid press on to HostChannel. Arguments that do not parse end the call before anything
 * is displayed.
 */
#include "engine/host/AlertRequest.h"

#include "engine/platform/Log.h"

namespace engine {

std::optional<AlertRequest> alertRequestOf(const std::vector<HostArg>& args) {
    constexpr size_t kTexts = 6; // title, message, button0..3
    if (args.size() != kTexts) return std::nullopt;
    std::vector<const std::string*> texts;
    for (const HostArg& arg : args) {
        const std::string* text = std::get_if<std::string>(&arg);
        if (!text) return std::nullopt;
        texts.push_back(text);
    }
    AlertRequest request{*texts[0], *texts[1], {}};
    // Dropping empty labels renumbers the rest: with "Yes", "", "No", "" an answer of 1 means
    // "No".
    for (size_t i = 2; i < kTexts; ++i)
        if (!texts[i]->empty()) request.buttons.push_back(*texts[i]);
    return request;
}

void showAlert(const std::vector<HostArg>& args, const ShowAlert& show) {
    std::optional<AlertRequest> request = alertRequestOf(args);
    if (!request) {
        logTag("host", "alertShow: needs six texts (title, message, four buttons); not shown");
        return;
    }
    // Captured by value, since the answer may come after this function and its request are gone.
    const size_t buttons = request->buttons.size();
    show(*request, [buttons](int pressed) {
        // Handed on as a host's answer is: at the next frame.
        if (pressed >= 0 && static_cast<size_t>(pressed) < buttons)
            HostChannel::deliverDialogAnswer(pressed);
        else
            logTag("host", "dialog closed without an answer");
    });
}

} // namespace engine
