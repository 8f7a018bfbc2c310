#pragma once

#include "engine/host/HostChannel.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// What one "alertShow" call asks the host to show: a title, a message and
/// the non-empty button labels, left to right. The answer is the pressed
/// button's index among those labels.
struct AlertRequest {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

/// Reads an "alertShow" call's arguments: six texts (title, message, four
/// buttons, an empty one left out). Nothing for any other shape.
std::optional<AlertRequest> alertRequestOf(const std::vector<HostArg>& args);

/// Shows an "alertShow" call through `show` (which calls its answer once,
/// on the frame-loop thread, with the pressed index or -1), and hands a
/// pressed button on as the host's dialog answer. A malformed call, or a
/// dialog closed without a button, is logged.
using ShowAlert = std::function<void(const AlertRequest& request, std::function<void(int)> answer)>;
void showAlert(const std::vector<HostArg>& args, const ShowAlert& show);

} // namespace engine
