#pragma once

#include "engine/base/Geometry.h"

#include <optional>

namespace engine {

/// What the player's back request came to: something took it, nothing did,
/// or input is held (a transition, a speech balloon) and it waits until
/// input returns.
enum class BackAnswer { Ignored, Taken, Kept };

/// The word a trace uses for `answer`: "ignored", "taken" or "kept".
constexpr const char* backAnswerName(BackAnswer answer) {
    switch (answer) {
    case BackAnswer::Taken:
        return "taken";
    case BackAnswer::Kept:
        return "kept";
    case BackAnswer::Ignored:
        break;
    }
    return "ignored";
}

/// The player asked to page or scroll: the wheel, Page Up/Down or the Left
/// and Right arrows. `steps` counts forward (the next page, further down a
/// page) when positive and back when negative.
struct PageRequest {
    enum class Source {
        Wheel,    ///< one step a wheel notch, at `at`
        PageKey,  ///< Page Up (-1) or Page Down (+1)
        ArrowKey, ///< Left (-1) or Right (+1): turns pages, never scrolls a page
    };
    Source source = Source::PageKey;
    int steps = 0;
    /// The design point under the wheel; none for keys.
    std::optional<Vec2> at;
};

} // namespace engine
