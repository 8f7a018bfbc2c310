#pragma once

#include <jni.h>
#include <string>
#include <vector>

/// Java's own UTF-8 encoding of a String (getBytes("UTF-8")), so the native
/// side sees exactly what the Java side wrote, also outside the BMP.
inline std::string utf8(JNIEnv* env, jstring s) {
    jclass stringClass = env->FindClass("java/lang/String");
    jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    jstring charset = env->NewStringUTF("UTF-8");
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(s, getBytes, charset));
    jsize n = env->GetArrayLength(bytes);
    std::string out(static_cast<size_t>(n), '\0');
    env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(out.data()));
    env->DeleteLocalRef(bytes);
    env->DeleteLocalRef(charset);
    env->DeleteLocalRef(stringClass);
    return out;
}

/// The strings of a Java String[] as UTF-8.
inline std::vector<std::string> utf8Array(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        out.push_back(utf8(env, s));
        env->DeleteLocalRef(s);
    }
    return out;
}
