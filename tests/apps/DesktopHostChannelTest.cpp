/*
 * Checks how DesktopHostChannel carries out the game's host calls on a desktop: dialogs, links,
 * shared text and the advertisement and analytics hooks. The tests go in through callStatic, and
 * the channel reaches the desktop through four callbacks that record into a FakeDesktop. A
 * dialog's answer travels further: press() gives the channel a button index, the channel queues it
 * for the main thread, and settle() drains that queue into answers. An answer is therefore visible
 * after press() and then settle(), in that order.
 */
#include "engine/backends/sdl/DesktopHostChannel.h"

#include "LogCapture.h"
#include "engine/platform/MainThreadQueue.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using engine::HostArg;
using engine::sdl::DesktopHostChannel;

namespace {

constexpr const char* kClass = "kuri/host/Host";
// Six strings and no result: title, message and the labels of button0 to button3, in that order.
constexpr const char* kAlertSig = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                                  "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// What the channel asked of the desktop: the dialogs it showed (each open
// until the test presses a button of it), the links, the clipboard and
// the notes on screen.
struct FakeDesktop {
    std::vector<DesktopHostChannel::Dialog> dialogs;
    // Oldest first. press() removes an entry here while dialogs keeps its record, so the two lists
    // differ in length once a dialog is answered.
    std::vector<std::function<void(int)>> open; // the answers still to give
    std::vector<std::string> urls;
    std::vector<std::string> clipboard;
    std::vector<std::string> notes;
    bool canOpen = true, canCopy = true;

    /// The player presses button `n` of the oldest open dialog.
    void press(int n) {
        // The answer leaves the list before it runs, so one that opened another dialog could add
        // to open without disturbing this call. A dialog must be open, since front() on an empty
        // vector is undefined.
        auto answer = std::move(open.front());
        open.erase(open.begin());
        answer(n);
    }
};

class DesktopHost : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is one instance for the whole process, so work left by an earlier test is
        // dropped before this one begins.
        engine::MainThreadQueue::instance().reset();
        engine::HostChannel::setDialogAnswerHandler([this](int n) { answers.push_back(n); });
    }
    void TearDown() override {
        // The handler captures this fixture, so leftovers are delivered while the fixture still
        // exists, and the handler is taken away before it is destroyed.
        settle();
        engine::HostChannel::setDialogAnswerHandler({});
    }

    DesktopHostChannel channel() {
        // The callbacks capture a copy of the shared pointer, not the fixture, so the desktop
        // lives as long as a channel that can still call it.
        auto desktop = fake;
        return DesktopHostChannel(
            {[desktop](const DesktopHostChannel::Dialog& d, std::function<void(int)> answer) {
                 desktop->dialogs.push_back(d);
                 desktop->open.push_back(std::move(answer));
             },
             [desktop](const std::string& url) {
                 desktop->urls.push_back(url);
                 return desktop->canOpen;
             },
             [desktop](const std::string& text) {
                 desktop->clipboard.push_back(text);
                 return desktop->canCopy;
             },
             [desktop](const std::string& text) { desktop->notes.push_back(text); }});
    }

    static std::vector<HostArg> texts(std::vector<std::string> values) {
        return {values.begin(), values.end()};
    }

    void alert(DesktopHostChannel& host, std::vector<std::string> six) {
        host.callStatic(kClass, "alertShow", kAlertSig, texts(std::move(six)));
    }

    // Runs what was handed to the frame-loop thread, as the next frame would.
    void settle() { engine::MainThreadQueue::instance().drain(); }

    std::shared_ptr<FakeDesktop> fake = std::make_shared<FakeDesktop>();
    std::vector<int> answers;
};

TEST_F(DesktopHost, DialogShowsTheNonEmptyLabelsInFieldOrderAndAnswersByShownIndex) {
    struct Case {
        std::vector<std::string> labels; // button0..3
        std::vector<std::string> shown;
        int pressed;
    };
    // The answer is the position among the shown labels, not the field number. With the labels a,
    // empty, c, empty the dialog shows a and c; pressing 1 means c, which came from button2, and
    // the answer is 1.
    const Case cases[] = {
        {{"", "Rate now", "Later", "Never"}, {"Rate now", "Later", "Never"}, 2},
        {{"OK", "", "", ""}, {"OK"}, 0},
        {{"a", "", "c", ""}, {"a", "c"}, 1},
        {{"一", "二", "三", "四"}, {"一", "二", "三", "四"}, 3},
    };
    auto host = channel();
    for (const Case& c : cases) {
        fake->dialogs.clear();
        answers.clear();
        alert(host, {"Title", "求评价！", c.labels[0], c.labels[1], c.labels[2], c.labels[3]});
        fake->press(c.pressed);
        settle();
        ASSERT_EQ(fake->dialogs.size(), 1u);
        EXPECT_EQ(fake->dialogs[0].title, "Title");
        EXPECT_EQ(fake->dialogs[0].message, "求评价！");
        EXPECT_EQ(fake->dialogs[0].buttons, c.shown);
        // Braces build a one-element vector holding the index, so this also proves that the answer
        // came once.
        EXPECT_EQ(answers, std::vector<int>{c.pressed});
    }
}

// alertShow returns with the dialog open; the answer, given later, reaches
// the game at the next frame, as a host's answer does.
TEST_F(DesktopHost, AlertShowReturnsAtOnceAndTheAnswerComesAtTheNextFrame) {
    auto host = channel();
    alert(host, {"", "Rate?", "", "Yes", "Later", "No"});
    ASSERT_EQ(fake->dialogs.size(), 1u);
    settle();
    EXPECT_TRUE(answers.empty()) << "answered before a button was pressed";
    // Three labels are shown, so index 1 is Later. The press may do no more than queue the answer;
    // the next settle() delivers it.
    fake->press(1);
    EXPECT_TRUE(answers.empty()) << "answered inside the dialog's own call";
    settle();
    EXPECT_EQ(answers, std::vector<int>{1});
}

TEST_F(DesktopHost, DialogClosedWithoutAButtonOrWithAnUnknownOneAnswersNothing) {
    LogCapture log("host");
    auto host = channel();
    // Yes, Later and No take the indexes 0 to 2. Here -1 is a close without a button, 3 is the
    // first index past the shown labels even though a request has four label fields, and 99 is far
    // outside.
    for (int pressed : {-1, 3, 99}) {
        alert(host, {"", "Rate?", "", "Yes", "Later", "No"});
        fake->press(pressed);
        settle();
    }
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(log.lines(), std::vector<std::string>(3, "dialog closed without an answer"));
}

TEST_F(DesktopHost, MalformedDialogRequestIsRefusedWithALogLine) {
    LogCapture log("host");
    auto host = channel();
    // No arguments, five, seven, and six with an integer where a label belongs: both the count and
    // the types have to match.
    const std::vector<std::vector<HostArg>> requests = {
        {},
        texts({"", "message", "a", "b", "c"}),
        texts({"", "message", "a", "b", "c", "d", "e"}),
        {std::string(""), std::string("message"), int32_t{1}, std::string("b"), std::string("c"),
         std::string("d")},
    };
    for (const auto& args : requests)
        host.callStatic(kClass, "alertShow", kAlertSig, args);
    settle();
    EXPECT_TRUE(fake->dialogs.empty());
    EXPECT_EQ(log.lines().size(), requests.size());
    EXPECT_TRUE(answers.empty());
}

TEST(DesktopHostUrl, OnlyHttpAndHttpsLinksWithAHostAreBrowsable) {
    struct Case {
        std::string url;
        bool browsable;
    };
    // The scheme matches in either case and non-ASCII bytes may appear, but the host must not be
    // empty. Spaces, control characters and byte 0x7f are refused. The NUL case passes its length,
    // 20 characters plus NUL and x making 22, because a plain literal would end at the NUL and
    // leave a valid link. The last case exceeds kMaxUrlBytes by the 20 bytes of its prefix.
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/applist/android.html?x=1#top", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"https://例え.jp/ページ", true},
        {"", false},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"http:/example.com", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {" https://example.com", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"https://example.com/\x7f", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/" + std::string(DesktopHostChannel::kMaxUrlBytes, 'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopHostChannel::isBrowsableUrl(c.url), c.browsable) << c.url;
}

TEST_F(DesktopHost, OpenUrlPassesBrowsableLinksUnchangedAndRefusesTheRestWithALogLine) {
    LogCapture log("host");
    auto host = channel();
    const char* sig = "(Ljava/lang/String;)V";
    host.callStatic(kClass, "openUrl", sig, texts({"https://example.com/applist/android.html"}));
    EXPECT_TRUE(log.lines().empty());
    host.callStatic(kClass, "openUrl", sig, texts({"file:///etc/passwd"}));
    host.callStatic(kClass, "openUrl", sig, texts({"javascript:alert(1)\n"}));
    // A missing argument and one that is not a string are refused like a bad link, which makes
    // four log lines with the two calls above.
    host.callStatic(kClass, "openUrl", sig, {});
    host.callStatic(kClass, "openUrl", sig, {int32_t{7}});
    EXPECT_EQ(fake->urls, std::vector<std::string>{"https://example.com/applist/android.html"});
    EXPECT_EQ(fake->notes, std::vector<std::string>{DesktopHostChannel::kOpenedNote})
        << "one note, for the link that opened";
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_NE(log.lines()[0].find("file:///etc/passwd"), std::string::npos);
    EXPECT_EQ(log.lines()[1].find('\n'), std::string::npos) << "a refused URL breaks the log line";
}

TEST_F(DesktopHost, SharedTextGoesToTheClipboard) {
    LogCapture log("host");
    auto host = channel();
    const char* sig = "(Ljava/lang/String;Ljava/lang/String;)V";
    host.callStatic(kClass, "wcShareImage", sig,
                    texts({"栗子收割完成！获得了12345元的收入哦！", ""}));
    EXPECT_EQ(fake->clipboard, std::vector<std::string>{"栗子收割完成！获得了12345元的收入哦！"});
    EXPECT_EQ(fake->notes, std::vector<std::string>{DesktopHostChannel::kCopiedNote});
    ASSERT_EQ(log.lines().size(), 1u);
    log.clear();
    // The log was cleared, so the one line expected now belongs to this refused call; the
    // clipboard and the notes keep their single entry from the first.
    host.callStatic(kClass, "wcShareImage", sig, {});
    EXPECT_EQ(fake->clipboard.size(), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(fake->notes.size(), 1u);
}

// No note claims what did not happen.
TEST_F(DesktopHost, NoNoteWhenTheBrowserOrTheClipboardFails) {
    auto host = channel();
    fake->canOpen = false;
    fake->canCopy = false;
    host.callStatic(kClass, "openUrl", "(Ljava/lang/String;)V", texts({"https://example.com/"}));
    host.callStatic(kClass, "wcShareImage", "(Ljava/lang/String;Ljava/lang/String;)V",
                    texts({"text", ""}));
    // Both requests did reach the desktop, so the missing notes follow from the failures it
    // reported.
    EXPECT_EQ(fake->urls.size(), 1u);
    EXPECT_EQ(fake->clipboard.size(), 1u);
    EXPECT_TRUE(fake->notes.empty());
}

TEST_F(DesktopHost, AdvertisementAndAnalyticsOnlyLogAndUnknownMethodsDoNothing) {
    LogCapture log("host");
    auto host = channel();
    // Five advertisement calls here, plus setupAppview and setupEvent below, give the seven log
    // lines expected.
    for (const char* method : {"showDomobBanner", "hideDomobBanner", "showDomobBanner2",
                               "hideDomobBanner2", "showDomobInterstitial"})
        host.callStatic(kClass, method, "()V", {});
    host.callStatic(kClass, "setupAppview", "(Ljava/lang/String;)V", texts({"/kuri/top"}));
    host.callStatic(kClass, "setupEvent",
                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                    texts({"KuriTop", "Clicked", "start"}));
    EXPECT_EQ(log.lines().size(), 7u);
    log.clear();
    host.callStatic(kClass, "noSuchMethod", "()V", {});
    // Method names match by exact case: alertshow with six good arguments still opens nothing, and
    // an unknown name is not logged either.
    host.callStatic(kClass, "alertshow", kAlertSig, texts({"", "m", "a", "", "", ""}));
    settle();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(fake->dialogs.empty());
    EXPECT_TRUE(fake->urls.empty());
    EXPECT_TRUE(fake->clipboard.empty());
}

} // namespace
