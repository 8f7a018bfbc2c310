package kuri.host;

import java.util.ArrayList;
import java.util.List;

/**
 * The host activity's side of the contract, as the game calls it: every
 * static method with its exact signature. This stand-in records what
 * arrives; a real host shows advertisements, dialogs and the browser.
 */
public final class HostActivity {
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

    /** The answer to the dialog opened by alertShow; registered by the native side. */
    public static native void alertCallback(int result);

    private HostActivity() {}
}
