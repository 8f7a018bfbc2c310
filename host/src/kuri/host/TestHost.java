package kuri.host;

import java.util.ArrayList;
import java.util.List;

/**
 * A host activity stand-in for the contract test: every static method the
 * native side may call, with the exact signatures, recording what arrives.
 */
public final class TestHost {
    public static final List<String> calls = new ArrayList<>();

    private static synchronized void record(String method, String... args) {
        calls.add(method + "(" + String.join("|", args) + ")");
    }

    public static void showDomobBanner() { record("showDomobBanner"); }
    public static void hideDomobBanner() { record("hideDomobBanner"); }
    public static void showDomobBanner2() { record("showDomobBanner2"); }
    public static void hideDomobBanner2() { record("hideDomobBanner2"); }
    public static void showDomobInterstitial() { record("showDomobInterstitial"); }
    public static void setupAppview(String name) { record("setupAppview", name); }
    public static void setupEvent(String category, String action, String label) {
        record("setupEvent", category, action, label);
    }
    public static void wcShareImage(String text, String image) { record("wcShareImage", text, image); }
    public static void openUrl(String url) { record("openUrl", url); }
    public static void alertShow(String title, String message, String b0, String b1, String b2,
                                 String b3) {
        record("alertShow", title, message, b0, b1, b2, b3);
    }
    /** Takes an int, to prove integer arguments. */
    public static void reportNumber(int value) { record("reportNumber", Integer.toString(value)); }

    /** The host's answer to a dialog; registered by the native side. */
    public static native void alertCallback(int result);

    private TestHost() {}
}
