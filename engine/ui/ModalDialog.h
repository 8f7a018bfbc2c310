#pragma once

#include "engine/host/AlertRequest.h"
#include "engine/node/Layer.h"

#include <functional>

namespace engine {

class Label;

/// A dialog drawn by the game over whatever screen is showing: the screen
/// dimmed, a panel with the title, the message and a row of buttons. It is
/// modal (every touch stops at it) and answers once: the pressed button's
/// index, or -1 when it leaves the stage unanswered (its screen went away).
/// Lives on the design area (320 x 480 unless the director says otherwise).
class ModalDialog : public Layer {
public:
    /// `answer` runs once, on the frame-loop thread, after the dialog has
    /// removed itself.
    static RefPtr<ModalDialog> create(const AlertRequest& request, Size design,
                                      std::function<void(int)> answer);
    const char* typeName() const override { return "ModalDialog"; }

    /// Answers as if button `index` was tapped; an index without a button
    /// answers -1. Later calls do nothing.
    void press(int index);
    /// Escape: the last button, as a phone's back key would cancel.
    void back() { press(buttonCount_ - 1); }
    /// Enter: the first button, the one the message asks for.
    void accept() { press(0); }
    int buttonCount() const { return buttonCount_; }

    /// The dialog on stage that keys go to (the one shown last), or nullptr.
    /// Frame-loop thread only.
    static ModalDialog* top();

    void onEnter() override;
    /// Gone unanswered: answers -1.
    void onExit() override;

    /// The z-order to add it to a scene at: above every screen and popup.
    static constexpr int kZOrder = 1 << 20;

private:
    ModalDialog(std::function<void(int)> answer);
    void build(const AlertRequest& request, Size design);

    std::function<void(int)> answer_;
    int buttonCount_ = 0;
    bool answered_ = false;
};

} // namespace engine
