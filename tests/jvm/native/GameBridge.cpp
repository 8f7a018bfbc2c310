// Native side of the game's JVM contract test: the game's host bridge
// (Native, MyExt) driven from Java.
#include "JavaText.h"
#include "Native/MyExt.h"
#include "Native/Native.h"
#include "engine/backends/jni/JniHostChannel.h"
#include "engine/platform/MainThreadQueue.h"

#include <jni.h>
#include <memory>
#include <pthread.h>
#include <string>
#include <vector>

namespace {

// Set by drainFrameQueue and compared with the listener's thread afterwards, to tell whether an
// answer was delivered by the thread that drains the queue.
pthread_t gDrainThread{};

// Keeps what it hears in static members, so the count, the last result and the thread can still be
// read after destroyListener has deleted the object, and a later listener goes on counting from
// there.
class RecordingListener : public MyExt::AlertCallback {
public:
    void onResult(int result) override {
        ++heard;
        last = result;
        thread = pthread_self();
    }
    static inline int heard = 0;
    // Stays -1 until the first answer; `heard` is what tells that one has come.
    static inline int last = -1;
    static inline pthread_t thread{};
};

// Owns the listener that alertShow gets as a plain pointer. It has to outlive the showing call,
// since an answer may come after that has returned.
std::unique_ptr<RecordingListener> gListener;

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    // A failure here returns before any channel is set, and JNI_ERR makes the JVM refuse to load
    // the library.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    engine::HostChannel::setCurrent(std::make_unique<engine::JniHostChannel>(vm));
    engine::JniHostChannel::registerAlertCallback(env, Native::kHostClass);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_kuri_host_GameContractTest_bridge(JNIEnv* env, jclass, jstring opName,
                                                              jobjectArray args, jint number) {
    std::string op = utf8(env, opName);
    std::vector<std::string> t = utf8Array(env, args);
    // A string the caller left out reads as empty: gaSetupEvent with two strings passes "" as its
    // third.
    auto at = [&](size_t i) { return i < t.size() ? t[i] : std::string(); };
    // An operation name that matches no branch does nothing. `number` matters only to
    // wcShareStatus and gcReportScore.
    if (op == "adsShowBanner")
        Native::adsShowBanner();
    else if (op == "adsHideBanner")
        Native::adsHideBanner();
    else if (op == "adsShowBanner2")
        Native::adsShowBanner2();
    else if (op == "adsHideBanner2")
        Native::adsHideBanner2();
    else if (op == "adsInterstitial")
        Native::adsInterstitial();
    else if (op == "gaSetupAppview")
        Native::gaSetupAppview(at(0));
    else if (op == "gaSetupEvent")
        Native::gaSetupEvent(at(0), at(1), at(2));
    else if (op == "wcShareStatus")
        Native::wcShareStatus(number);
    else if (op == "openUrl")
        Native::openUrl(at(0));
    else if (op == "gcReportScore")
        Native::gcReportScore(number);
    else if (op == "rateApp")
        Native::rateApp();
}

JNIEXPORT void JNICALL Java_kuri_host_GameContractTest_showDialogWithListener(JNIEnv* env, jclass,
                                                                              jobjectArray six) {
    std::vector<std::string> t = utf8Array(env, six);
    // Makes t[0] to t[5] valid whatever the array's length: four strings gain two empty ones, and
    // a seventh is dropped.
    t.resize(6);
    // One listener serves successive dialogs until destroyListener; the next dialog after that
    // makes a new one.
    if (!gListener) gListener = std::make_unique<RecordingListener>();
    MyExt::Alert::alertShow(MyExt::_msgBox(t[0].c_str(), t[1].c_str(), t[2].c_str(), t[3].c_str(),
                                           t[4].c_str(), t[5].c_str()),
                            gListener.get());
}

JNIEXPORT void JNICALL Java_kuri_host_GameContractTest_destroyListener(JNIEnv*, jclass) {
    gListener.reset();
}

JNIEXPORT jint JNICALL Java_kuri_host_GameContractTest_drainFrameQueue(JNIEnv*, jclass) {
    // Each drain overwrites this, so only the latest draining thread is remembered.
    gDrainThread = pthread_self();
    engine::MainThreadQueue::instance().drain();
    return 0;
}

JNIEXPORT jint JNICALL Java_kuri_host_GameContractTest_answersHeard(JNIEnv*, jclass) {
    return RecordingListener::heard;
}

JNIEXPORT jint JNICALL Java_kuri_host_GameContractTest_lastAnswer(JNIEnv*, jclass) {
    return RecordingListener::last;
}

JNIEXPORT jboolean JNICALL Java_kuri_host_GameContractTest_heardOnDrainingThread(JNIEnv*, jclass) {
    // The count is tested first because, before any answer, `thread` holds only its initial value
    // and comparing it would mean nothing.
    return RecordingListener::heard > 0 && pthread_equal(RecordingListener::thread, gDrainThread)
               ? JNI_TRUE
               : JNI_FALSE;
}

} // extern "C"
