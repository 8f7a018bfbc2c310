#pragma once

#include "engine/node/Layer.h"

#include <string>

namespace engine {

/// A short note over the bottom of the screen ("copied", "opened in the
/// browser"): a dark strip with one or two lines of text that shows for
/// kShowSeconds, fades out over kFadeSeconds and removes itself. It takes no
/// touches. Lives on the design area it is given.
class Notice : public Layer {
public:
    static RefPtr<Notice> create(const std::string& text, Size design);
    const char* typeName() const override { return "Notice"; }

    /// The z-order to add it at: above every screen, popup and dialog.
    static constexpr int kZOrder = (1 << 20) + 1;
    /// The name it carries, so that a newer note can replace it.
    static constexpr const char* kName = "notice";
    static constexpr float kShowSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.3f;

private:
    Notice() = default;
    void build(const std::string& text, Size design);
};

} // namespace engine
