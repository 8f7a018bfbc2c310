/*
 * Turns host calls into calls of static Java methods and brings dialog answers back. callStatic
 * gets the current thread's JNIEnv, finds the class and method through two caches, converts the
 * arguments and makes the call; a lookup that fails ends it early. Text is decoded from UTF-8 into
 * UTF-16 units on the way. Answers take the other direction: Java calls the native function bound
 * by registerAlertCallback, which passes the number to HostChannel.
 */
#include "engine/backends/jni/JniHostChannel.h"

#include "engine/platform/Log.h"

#include <vector>

namespace engine {
namespace {

// JNI forbids most calls while a Java exception is pending, so one left uncleared would spoil the
// next lookup or call.
void clearException(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

void JNICALL nativeAlertCallback(JNIEnv*, jclass, jint result) {
    HostChannel::deliverDialogAnswer(static_cast<int>(result));
}

// Decodes one UTF-8 sequence; malformed bytes become U+FFFD.
char32_t decodeUtf8(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits give the number of continuation bytes: 0xE4 >> 4 is 0xE, so two
    // follow. A stray continuation byte such as 0x80 matches no case and gives -1.
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xE  ? 2
                : (c >> 3) == 0x1E ? 3
                                   : -1;
    // A bad lead byte or a sequence cut off by the end of the text uses up one byte, so the
    // caller's loop still advances.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask drops the length bits. For E4 BD A0 it keeps 4, and the loop then makes 0x13D and
    // finally 0x4F60.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc >> 6) != 0x2) {
            // Stops at the offending byte without consuming it, since it may start a valid
            // sequence.
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

} // namespace

JniHostChannel::JniHostChannel(JavaVM* vm) : vm_(vm) {}

JniHostChannel::~JniHostChannel() {
    JNIEnv* e = nullptr;
    if (vm_ && vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK && e)
        for (auto& [name, cls] : classes_)
            e->DeleteGlobalRef(cls);
}

// A JNIEnv belongs to one thread, so it is asked for on every call and not stored. A native thread
// the VM does not know yet is attached first.
JNIEnv* JniHostChannel::env() {
    if (!vm_) return nullptr;
    JNIEnv* e = nullptr;
    jint got = vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (got == JNI_EDETACHED) {
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK)
            return nullptr;
    } else if (got != JNI_OK) {
        return nullptr;
    }
    return e;
}

jclass JniHostChannel::findClass(JNIEnv* e, const std::string& name) {
    if (auto it = classes_.find(name); it != classes_.end()) return it->second;
    jclass local = e->FindClass(name.c_str());
    if (!local) {
        clearException(e);
        return nullptr;
    }
    // A local reference ends with its native frame, so the cache needs a global one. It also keeps
    // the class loaded, which the cached method IDs depend on.
    auto global = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    classes_.emplace(name, global);
    return global;
}

jstring JniHostChannel::newJavaString(JNIEnv* e, std::string_view utf8) {
    std::vector<jchar> units;
    // Enough for any text: up to three bytes give one unit, and four give two.
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = decodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // Above the BMP a surrogate pair is needed: 0x1F600 leaves 0xF600, giving 0xD83D and
            // 0xDE00.
            cp -= 0x10000;
            units.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(cp));
        }
    }
    return e->NewString(units.data(), static_cast<jsize>(units.size()));
}

void JniHostChannel::callStatic(std::string_view className, std::string_view method,
                                std::string_view signature, const std::vector<HostArg>& args) {
    JNIEnv* e = env();
    if (!e) return;
    jclass cls = findClass(e, std::string(className));
    if (!cls) return;
    // The signature is part of the key because Java methods may be overloaded.
    auto key = std::make_tuple(std::string(className), std::string(method), std::string(signature));
    jmethodID id = nullptr;
    if (auto it = methods_.find(key); it != methods_.end()) {
        id = it->second;
    } else {
        id = e->GetStaticMethodID(cls, std::get<1>(key).c_str(), std::get<2>(key).c_str());
        if (!id) {
            clearException(e);
            return;
        }
        methods_.emplace(std::move(key), id);
    }
    // JNI does not check these values against the signature, so the caller's arguments must match
    // it in number, order and type.
    std::vector<jvalue> values(args.size());
    std::vector<jobject> locals;
    for (size_t i = 0; i < args.size(); ++i) {
        if (const auto* text = std::get_if<std::string>(&args[i])) {
            jstring s = newJavaString(e, *text);
            values[i].l = s;
            locals.push_back(s);
        } else {
            values[i].i = static_cast<jint>(std::get<int32_t>(args[i]));
        }
    }
    e->CallStaticVoidMethodA(cls, id, values.data());
    clearException(e);
    // Native code that runs long without returning to Java would otherwise pile up local
    // references.
    for (jobject l : locals)
        e->DeleteLocalRef(l);
}

bool JniHostChannel::registerAlertCallback(JNIEnv* e, const char* className) {
    jclass cls = e->FindClass(className);
    if (!cls) {
        clearException(e);
        logTag("host", "host class %s not found; dialog answers cannot arrive", className);
        return false;
    }
    JNINativeMethod method{const_cast<char*>("alertCallback"), const_cast<char*>("(I)V"),
                           reinterpret_cast<void*>(&nativeAlertCallback)};
    // Fails when the class declares no matching native method; the exception this raises is
    // cleared and the result is false.
    bool ok = e->RegisterNatives(cls, &method, 1) == JNI_OK;
    clearException(e);
    e->DeleteLocalRef(cls);
    return ok;
}

} // namespace engine
