#pragma once

#include "engine/host/HostChannel.h"

#include <jni.h>
#include <map>
#include <string>
#include <tuple>

namespace engine {

/// Host calls through JNI, for the library running inside a JVM. Classes are
/// named with slashes ("kuri/host/Host"). A class or method that cannot be
/// found makes the call a silent no-op (the pending Java exception is
/// cleared). Text is passed as new Java strings made from the UTF-8 bytes
/// and released right after the call.
class JniHostChannel : public HostChannel {
public:
    explicit JniHostChannel(JavaVM* vm);
    ~JniHostChannel() override;

    void callStatic(std::string_view className, std::string_view method, std::string_view signature,
                    const std::vector<HostArg>& args) override;

    /// Registers the native method `alertCallback(int)` on `className`, which
    /// hands the answer to the frame-loop thread. False when the class is
    /// missing.
    static bool registerAlertCallback(JNIEnv* env, const char* className);

    /// A Java string holding `utf8` exactly (also outside the BMP), which
    /// NewStringUTF's modified UTF-8 would not give.
    static jstring newJavaString(JNIEnv* env, std::string_view utf8);

private:
    JNIEnv* env();
    jclass findClass(JNIEnv* env, const std::string& name);

    JavaVM* vm_;
    std::map<std::string, jclass> classes_; // global refs
    std::map<std::tuple<std::string, std::string, std::string>, jmethodID> methods_;
};

} // namespace engine
