/*
 * Shows native dialogs and routes each answer to the waiting listener. alertShow installs the
 * answer handler once, fills gListener and then calls the host; the answer returns through
 * alertCallback. The slot does not own its listener, and a new dialog replaces the previous one.
 */
#include "Native/MyExt.h"

#include "Native/Native.h"
#include "engine/host/HostChannel.h"
#include "engine/platform/Log.h"

namespace MyExt {
namespace {

AlertCallback* gListener = nullptr;

// The host's answer arrives on its own thread; HostChannel hands it to the
// frame-loop thread before alertCallback sees it.
void connectAnswers() {
    static bool connected = false;
    if (connected) return;
    connected = true;
    engine::HostChannel::setDialogAnswerHandler(&Alert::alertCallback);
}

} // namespace

// Null texts become "", since a std::string must not be built from a null pointer.
_msgBox::_msgBox(const char* t, const char* m, const char* b0, const char* b1, const char* b2,
                 const char* b3)
    : title(t ? t : ""), message(m ? m : ""), button0(b0 ? b0 : ""), button1(b1 ? b1 : ""),
      button2(b2 ? b2 : ""), button3(b3 ? b3 : "") {}

AlertCallback::~AlertCallback() {
    // Compares first, so destroying an older listener does not disturb a newer dialog's.
    if (gListener == this) gListener = nullptr;
}

void Alert::alertShow(const _msgBox& box, AlertCallback* listener) {
    connectAnswers();
    // Set before the host is called, so the listener is in place for even the quickest answer.
    gListener = listener;
    engine::HostChannel::current().callStatic(
        Native::kHostClass, "alertShow",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
        "Ljava/lang/String;Ljava/lang/String;)V",
        {box.title, box.message, box.button0, box.button1, box.button2, box.button3});
}

void Alert::alertCallback(int result) {
    engine::log("on Result: %d", result);
    if (!gListener) {
        engine::log("dialog answer %d dropped: its listener is gone", result);
        return;
    }
    gListener->onResult(result);
}

AlertCallback* Alert::listener() {
    return gListener;
}

} // namespace MyExt
