// Native side of the JVM contract test: drives the host channel from Java.
#include "JavaText.h"
#include "engine/backends/jni/JniHostChannel.h"
#include "engine/platform/MainThreadQueue.h"

#include <jni.h>
#include <memory>
#include <pthread.h>
#include <string>
#include <vector>

namespace {

// Class names are written with slashes, the form JNI looks classes up by. callHost aims at the
// first, callHostInt at the second.
constexpr const char* kHostClass = "kuri/host/HostActivity";
constexpr const char* kTestClass = "kuri/host/ContractTest";
// Never set back to zero, so drainFrameQueue reports a difference instead of the total.
int gAnswers = 0;
int gLastAnswer = -1;
pthread_t gAnswerThread{};
pthread_t gDrainThread{};

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Set only once GetEnv has succeeded, and before Java can call the methods below, which reach
    // the host through HostChannel::current().
    engine::HostChannel::setCurrent(std::make_unique<engine::JniHostChannel>(vm));
    engine::JniHostChannel::registerAlertCallback(env, kHostClass);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_kuri_host_ContractTest_callHost(JNIEnv* env, jclass, jstring method,
                                                            jstring signature, jobjectArray texts) {
    // Every argument goes over as a string, so the signature given must describe that many String
    // parameters.
    std::vector<engine::HostArg> args;
    for (auto& text : utf8Array(env, texts))
        args.emplace_back(std::move(text));
    engine::HostChannel::current().callStatic(kHostClass, utf8(env, method), utf8(env, signature),
                                              args);
}

JNIEXPORT void JNICALL Java_kuri_host_ContractTest_callHostInt(JNIEnv* env, jclass, jstring method,
                                                               jstring signature, jint value) {
    // Passes exactly one 32-bit integer, to the test class instead of the host activity, so the
    // signature must take a single int.
    engine::HostChannel::current().callStatic(kTestClass, utf8(env, method), utf8(env, signature),
                                              {static_cast<int32_t>(value)});
}

JNIEXPORT void JNICALL Java_kuri_host_ContractTest_installAnswerRecorder(JNIEnv*, jclass) {
    // The handler captures nothing and writes only file-level state, so it stays valid after this
    // call returns. Answers given before it is installed are not counted here.
    engine::HostChannel::setDialogAnswerHandler([](int result) {
        ++gAnswers;
        gLastAnswer = result;
        gAnswerThread = pthread_self();
    });
}

JNIEXPORT jint JNICALL Java_kuri_host_ContractTest_drainFrameQueue(JNIEnv*, jclass) {
    // With 3 answers already counted and two more delivered by the drain, the result is 2. An
    // answer delivered before the drain began is in `before` and adds nothing.
    int before = gAnswers;
    gDrainThread = pthread_self();
    engine::MainThreadQueue::instance().drain();
    return gAnswers - before;
}

JNIEXPORT jint JNICALL Java_kuri_host_ContractTest_lastAnswer(JNIEnv*, jclass) {
    return gLastAnswer;
}

JNIEXPORT jboolean JNICALL Java_kuri_host_ContractTest_answerHeardOnDrainingThread(JNIEnv*,
                                                                                   jclass) {
    // Compares the latest answer with the latest drain only; without an answer the result is
    // false, whatever the thread values hold.
    return gAnswers > 0 && pthread_equal(gAnswerThread, gDrainThread) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jlong JNICALL Java_kuri_host_ContractTest_nativeThreadId(JNIEnv*, jclass) {
    // The cast compiles only where pthread_t is an arithmetic type, as on Linux.
    return static_cast<jlong>(pthread_self());
}

} // extern "C"
