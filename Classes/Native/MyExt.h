#pragma once

#include <string>

namespace MyExt {

/// The texts of one native dialog; "" as a button label means no button.
struct _msgBox {
    _msgBox(const char* title, const char* message, const char* button0, const char* button1,
            const char* button2, const char* button3);
    std::string title;
    std::string message;
    std::string button0;
    std::string button1;
    std::string button2;
    std::string button3;
};

/// Hears the answer to a dialog: the zero-based position of the pressed
/// button among the non-empty labels. A listener that is destroyed leaves
/// the dialog slot, so a late answer never reaches it.
class AlertCallback {
public:
    virtual void onResult(int result) = 0;
    virtual ~AlertCallback();
};

/// Native dialogs of the host. One process-wide slot holds the listener of
/// the most recent dialog.
class Alert {
public:
    /// Puts `listener` in the slot, then asks the host to show `box`.
    static void alertShow(const _msgBox& box, AlertCallback* listener);
    /// The host's answer, on the frame-loop thread (answers from the host's
    /// thread are handed over first). Dropped with a log line when the slot
    /// is empty.
    static void alertCallback(int result);
    /// The listener in the slot (tests).
    static AlertCallback* listener();
};

} // namespace MyExt
