/*
 * Checks what the native wrappers send to the host and how a dialog answer comes back. A capturing
 * channel takes the place of the host and appends each call, with its method, signature and
 * arguments, to a list held by the fixture. Answers go the other way: they wait in the main-thread
 * queue until it is drained, and then reach the listener given with the latest dialog.
 */
#include "Native/MyExt.h"
#include "Native/Native.h"
#include "engine/host/HostChannel.h"
#include "engine/platform/MainThreadQueue.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

struct Call {
    std::string method, signature;
    std::vector<engine::HostArg> args;
};

class CapturingChannel : public engine::HostChannel {
public:
    explicit CapturingChannel(std::vector<Call>* calls) : calls_(calls) {}
    void callStatic(std::string_view, std::string_view method, std::string_view signature,
                    const std::vector<engine::HostArg>& args) override {
        // The views are copied into strings, because the text behind them need not outlive the
        // call.
        calls_->push_back({std::string(method), std::string(signature), args});
    }

private:
    // Not owned: the list belongs to the fixture and must outlive this channel.
    std::vector<Call>* calls_;
};

class Listener : public MyExt::AlertCallback {
public:
    void onResult(int result) override { results.push_back(result); }
    std::vector<int> results;
};

class NativeBridge : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops work queued by earlier tests, so a drain runs only what this test posted.
        engine::MainThreadQueue::instance().reset();
        engine::HostChannel::setCurrent(std::make_unique<CapturingChannel>(&calls));
    }
    // Removes the channel while the list it points to still exists.
    void TearDown() override { engine::HostChannel::setCurrent(nullptr); }
    std::vector<Call> calls;
};

// std::get throws if the argument holds another type, so a wrong argument type fails the test.
std::string text(const engine::HostArg& arg) {
    return std::get<std::string>(arg);
}

} // namespace

TEST_F(NativeBridge, ShareSendsThePriceInTheTextAndNoImage) {
    Native::wcShareStatus(12345);
    ASSERT_EQ(calls.size(), 1u);
    // A text-only share uses the image method too, with an empty second argument in place of a
    // picture.
    EXPECT_EQ(calls[0].method, "wcShareImage");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;Ljava/lang/String;)V");
    ASSERT_EQ(calls[0].args.size(), 2u);
    EXPECT_EQ(text(calls[0].args[0]), "栗子收割完成！获得了12345元的收入哦！");
    EXPECT_EQ(text(calls[0].args[1]), "");
}

TEST_F(NativeBridge, EveryCallUsesItsHostMethodAndSignature) {
    Native::adsShowBanner();
    Native::adsHideBanner();
    Native::adsShowBanner2();
    Native::adsHideBanner2();
    Native::adsInterstitial();
    Native::gaSetupAppview("/kuri/top");
    Native::gaSetupEvent("KuriTop", "Clicked", "start");
    Native::openUrl("http://h/x");
    // This call and rateApp send nothing to the host: ten wrappers are called but only eight calls
    // are expected.
    Native::gcReportScore(5);
    Native::rateApp();
    std::vector<std::pair<std::string, std::string>> expected = {
        {"showDomobBanner", "()V"},
        {"hideDomobBanner", "()V"},
        {"showDomobBanner2", "()V"},
        {"hideDomobBanner2", "()V"},
        {"showDomobInterstitial", "()V"},
        {"setupAppview", "(Ljava/lang/String;)V"},
        {"setupEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
        {"openUrl", "(Ljava/lang/String;)V"},
    };
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].method, expected[i].first);
        EXPECT_EQ(calls[i].signature, expected[i].second);
    }
    // Index 6 is the gaSetupEvent call; its last text must arrive last.
    EXPECT_EQ(text(calls[6].args[2]), "start");
}

TEST_F(NativeBridge, DialogSendsSixTextsAndTheAnswerReachesTheLatestListener) {
    Listener first, second;
    // Each dialog replaces the listener of the one before, so the answer below must go to second
    // alone.
    MyExt::Alert::alertShow(MyExt::_msgBox("", "rate?", "", "now", "later", "never"), &first);
    MyExt::Alert::alertShow(MyExt::_msgBox("", "again?", "", "a", "b", "c"), &second);
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[0].args.size(), 6u);
    EXPECT_EQ(text(calls[0].args[1]), "rate?");
    EXPECT_EQ(text(calls[0].args[5]), "never");

    engine::HostChannel::deliverDialogAnswer(2);
    EXPECT_TRUE(second.results.empty()) << "answers wait for the frame-loop thread";
    engine::MainThreadQueue::instance().drain();
    EXPECT_TRUE(first.results.empty());
    EXPECT_EQ(second.results, std::vector<int>{2});
}

TEST_F(NativeBridge, AnswerAfterTheListenerIsGoneIsDropped) {
    {
        // The inner block destroys the listener while its dialog is still unanswered.
        Listener gone;
        MyExt::Alert::alertShow(MyExt::_msgBox("", "m", "", "a", "b", "c"), &gone);
    }
    // Listener has no destructor of its own, so the registration has to be cleared by the classes
    // it builds on, without help from the caller.
    EXPECT_EQ(MyExt::Alert::listener(), nullptr);
    engine::HostChannel::deliverDialogAnswer(1);
    engine::MainThreadQueue::instance().drain(); // must not reach the destroyed listener (asan)
}
