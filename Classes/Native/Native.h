#pragma once

#include <string>

/// The game's calls into the host activity. Each is a static Java method of
/// the host class looked up by name and JNI signature; a host without the
/// method makes the call a silent no-op. None returns a value.
class Native {
public:
    /// The host activity's class, as JNI names it.
    static constexpr const char* kHostClass = "kuri/host/HostActivity";

    /// Always false: layouts use the 320 x 480 design.
    static bool isIp5Screen() { return false; }
    static void adsShowBanner();
    static void adsHideBanner();
    static void adsShowBanner2();
    static void adsHideBanner2();
    static void adsInterstitial();
    static void gaSetupAppview(const std::string& name);
    static void gaSetupEvent(const std::string& category, const std::string& action,
                             const std::string& label);
    /// Shares the harvest's price as text (and no image).
    static void wcShareStatus(int price);
    static void openUrl(const std::string& url);
    /// Nothing on this platform.
    static void gcReportScore(int) {}
    /// Nothing on this platform.
    static void rateApp() {}
};
