package kuri.host;

import java.util.List;

/**
 * Loads the native library and holds the host bridge to its contract:
 * method lookup by name and signature, argument conversion, the silent
 * no-op of a missing method, and the dialog answer crossing threads.
 */
public final class ContractTest {
    static native void callHost(String method, String signature, String[] texts);
    static native void callHostInt(String method, String signature, int value);
    static native void installAnswerRecorder();
    /** Drains the frame-loop queue on this thread; answers the number of answers heard. */
    static native int drainFrameQueue();
    static native int lastAnswer();
    /** True when the last answer was heard on the thread that drained the queue. */
    static native boolean answerHeardOnDrainingThread();
    static native long nativeThreadId();

    private static int failures = 0;
    private static final List<String> numbers = new java.util.ArrayList<>();

    /** A host method with an int argument, which the activity's table lacks. */
    public static void reportNumber(int value) { numbers.add(Integer.toString(value)); }

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok    " : "FAIL  ") + what);
        if (!ok) failures++;
    }

    private static String lastCall() {
        List<String> calls = HostActivity.calls;
        return calls.isEmpty() ? "" : calls.get(calls.size() - 1);
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);

        String[][] cases = {
            {"showDomobBanner", "()V", "showDomobBanner()"},
            {"hideDomobBanner", "()V", "hideDomobBanner()"},
            {"showDomobBanner2", "()V", "showDomobBanner2()"},
            {"hideDomobBanner2", "()V", "hideDomobBanner2()"},
            {"showDomobInterstitial", "()V", "showDomobInterstitial()"},
        };
        for (String[] c : cases) {
            callHost(c[0], c[1], new String[0]);
            check(lastCall().equals(c[2]), c[0] + " arrives with no arguments");
        }

        String share = "栗子收割完成！获得了12345元的收入哦！";
        callHost("wcShareImage", "(Ljava/lang/String;Ljava/lang/String;)V", new String[] {share, ""});
        check(lastCall().equals("wcShareImage(" + share + "|)"), "non-ASCII text arrives exactly");

        String astral = "栗\uD83C\uDF30子";
        callHost("setupAppview", "(Ljava/lang/String;)V", new String[] {astral});
        check(lastCall().equals("setupAppview(" + astral + ")"), "text outside the BMP arrives exactly");

        callHost("setupEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                 new String[] {"KuriTop", "Clicked", "start"});
        check(lastCall().equals("setupEvent(KuriTop|Clicked|start)"), "three texts in order");

        String six = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
        callHost("alertShow", six, new String[] {"", "msg", "", "a", "b", "c"});
        check(lastCall().equals("alertShow(|msg||a|b|c)"), "six dialog texts in field order");

        callHostInt("reportNumber", "(I)V", -2147483648);
        check(numbers.equals(List.of("-2147483648")), "an int argument arrives exactly");

        int before = HostActivity.calls.size();
        callHost("noSuchMethod", "()V", new String[0]);
        callHost("openUrl", "(I)V", new String[0]);
        check(HostActivity.calls.size() == before, "a missing method or wrong signature is a silent no-op");

        installAnswerRecorder();
        Thread host = new Thread(() -> HostActivity.alertCallback(2), "host-dialog");
        host.start();
        host.join();
        check(drainFrameQueue() == 1, "the answer waits for the frame-loop thread");
        check(lastAnswer() == 2, "the answer keeps its value");
        check(answerHeardOnDrainingThread(), "the answer is heard on the frame-loop thread");

        if (failures > 0) {
            System.out.println(failures + " contract checks failed");
            System.exit(1);
        }
        System.out.println("host contract holds");
    }

    private ContractTest() {}
}
