package kuri.host;

import java.util.List;

/**
 * Holds the game's host bridge to its contract: each game operation reaches
 * the host activity's method with the exact arguments, and the dialog answer
 * from a host thread reaches the game's listener on the frame-loop thread.
 */
public final class GameContractTest {
    /** Runs the game's bridge operation `op` with `texts` (and `number`). */
    static native void bridge(String op, String[] texts, int number);
    /** Opens the rating-style dialog with a listener that records answers. */
    static native void showDialogWithListener(String[] sixTexts);
    /** Destroys that listener, as a screen that goes away does. */
    static native void destroyListener();
    static native int drainFrameQueue();
    static native int answersHeard();
    static native int lastAnswer();
    static native boolean heardOnDrainingThread();

    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok    " : "FAIL  ") + what);
        if (!ok) failures++;
    }

    private static String last() {
        List<String> c = HostActivity.calls;
        return c.isEmpty() ? "" : c.get(c.size() - 1);
    }

    private static void expect(String op, String[] texts, int number, String call) {
        bridge(op, texts, number);
        check(last().equals(call), op + " -> " + call + " (got " + last() + ")");
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        String[] none = new String[0];
        expect("adsShowBanner", none, 0, "showDomobBanner()");
        expect("adsHideBanner", none, 0, "hideDomobBanner()");
        expect("adsShowBanner2", none, 0, "showDomobBanner2()");
        expect("adsHideBanner2", none, 0, "hideDomobBanner2()");
        expect("adsInterstitial", none, 0, "showDomobInterstitial()");
        expect("gaSetupAppview", new String[] {"/kuri/top"}, 0, "setupAppview(/kuri/top)");
        expect("gaSetupEvent", new String[] {"KuriResult", "Clicked", "retry"}, 0,
               "setupEvent(KuriResult|Clicked|retry)");
        expect("wcShareStatus", none, 12345,
               "wcShareImage(栗子收割完成！获得了12345元的收入哦！|)");
        expect("openUrl", new String[] {"https://example.invalid/applist/android.html"}, 0,
               "openUrl(https://example.invalid/applist/android.html)");
        int before = HostActivity.calls.size();
        bridge("gcReportScore", none, 5);
        bridge("rateApp", none, 0);
        check(HostActivity.calls.size() == before, "score report and rating do nothing on this host");

        showDialogWithListener(new String[] {"", "给个好评吧", "", "好的", "以后再说", "不再提醒"});
        check(last().equals("alertShow(|给个好评吧||好的|以后再说|不再提醒)"), "six dialog texts in field order");
        Thread host = new Thread(() -> HostActivity.alertCallback(2), "host-dialog");
        host.start();
        host.join();
        check(answersHeard() == 0, "the answer does not reach the listener on the host's thread");
        drainFrameQueue();
        check(answersHeard() == 1 && lastAnswer() == 2, "the listener hears the answer");
        check(heardOnDrainingThread(), "on the frame-loop thread");

        showDialogWithListener(new String[] {"", "again", "", "a", "b", "c"});
        destroyListener();
        Thread late = new Thread(() -> HostActivity.alertCallback(0), "host-dialog-late");
        late.start();
        late.join();
        drainFrameQueue();
        check(answersHeard() == 1, "an answer after the listener is gone is dropped");

        if (failures > 0) {
            System.out.println(failures + " game contract checks failed");
            System.exit(1);
        }
        System.out.println("game host contract holds");
    }

    private GameContractTest() {}
}
