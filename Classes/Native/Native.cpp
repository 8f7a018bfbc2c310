/*
 * Turns each game request into a static call on the host activity's class, all through the one
 * helper below. Method names and signatures are plain text, so the compiler cannot notice when
 * they differ from the Java side.
 */
#include "Native/Native.h"

#include "engine/host/HostChannel.h"

#include <cstdio>

namespace {
// The arguments must match the signature in number and order.
void call(const char* method, const char* signature, std::vector<engine::HostArg> args = {}) {
    engine::HostChannel::current().callStatic(Native::kHostClass, method, signature, args);
}
constexpr const char* kOneText = "(Ljava/lang/String;)V";
} // namespace

void Native::adsShowBanner() {
    call("showDomobBanner", "()V");
}
void Native::adsHideBanner() {
    call("hideDomobBanner", "()V");
}
void Native::adsShowBanner2() {
    call("showDomobBanner2", "()V");
}
void Native::adsHideBanner2() {
    call("hideDomobBanner2", "()V");
}
void Native::adsInterstitial() {
    call("showDomobInterstitial", "()V");
}

void Native::gaSetupAppview(const std::string& name) {
    call("setupAppview", kOneText, {name});
}

void Native::gaSetupEvent(const std::string& category, const std::string& action,
                          const std::string& label) {
    call("setupEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {category, action, label});
}

void Native::wcShareStatus(int price) {
    // The fixed text takes 48 bytes in UTF-8 and an int at most 11 characters, so 128 holds it
    // with the terminator.
    char text[128];
    std::snprintf(text, sizeof text, "栗子收割完成！获得了%d元的收入哦！", price);
    call("wcShareImage", "(Ljava/lang/String;Ljava/lang/String;)V",
         {std::string(text), std::string()});
}

void Native::openUrl(const std::string& url) {
    call("openUrl", kOneText, {url});
}
