#pragma once

#include "engine/host/HostChannel.h"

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

} // namespace engine
