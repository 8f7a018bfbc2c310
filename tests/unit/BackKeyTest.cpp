// The player's back request (Escape in the window): the play screen's pause
// button, the top-most popup's close button; kept while input is held.
#include "FallLayerFixture.h"
#include "View/Collection/CollectionIntro.h"
#include "View/Play/PauseAlert.h"
#include "View/Popup/AppliAlert.h"
#include "View/Popup/AppliLayer.h"
#include "View/Popup/CustomAlert.h"
#include "View/Popup/UraCollectionGetAlert.h"
#include "View/UI/ButtonEx.h"
#include "engine/node/Menu.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A popup with `buttons` buttons; each logs its tag when pressed.
class TestPopup : public BoundView {
public:
    // The buttons keep a reference to `pressed`, so the vector must outlive the popup. A button's
    // tag is its index, which lets a test compare the log with plain numbers.
    static engine::RefPtr<TestPopup> create(int buttons, std::vector<int>& pressed) {
        auto popup = engine::RefPtr<TestPopup>::adopt(new TestPopup());
        if (!popup->init()) return nullptr;
        for (int tag = 0; tag < buttons; ++tag) {
            auto item =
                engine::MenuItem::create([&pressed, tag](engine::Ref*) { pressed.push_back(tag); });
            item->setContentSize({40, 40});
            item->setTag(tag);
            popup->buttons.push_back(item.get());
            popup->boundLayer->addChild(engine::Menu::createWithItem(item));
        }
        return popup;
    }
    // Plain pointers to buttons held by the popup's own node tree; use them only while the popup
    // is alive.
    std::vector<engine::MenuItem*> buttons;
};

// Hears which button of a popup was pressed.
struct ClickRecorder : BoundViewDelegate {
    // A sender that is not a node is ignored, as it has no tag to record.
    void didClickBoundView(BoundView*, engine::Ref* sender) override {
        if (auto* node = dynamic_cast<engine::Node*>(sender)) tags.push_back(node->tag());
    }
    std::vector<int> tags;
};

class BackKey : public FallLayerFixture {
protected:
    // Looks at direct children only and returns the first match, or null when no pause popup is
    // open.
    static PauseAlert* popup(FallLayer* play) {
        for (engine::Node* child : play->children())
            if (auto* alert = dynamic_cast<PauseAlert*>(child)) return alert;
        return nullptr;
    }
    // True only for Taken; tests that expect a request to be kept for later compare answer()
    // instead.
    bool back() { return answer() == engine::BackAnswer::Taken; }
    engine::BackAnswer answer() { return app->applicationDidRequestBack(); }
    // Counts the click sounds in the trace so far, which shows that a request went through a
    // button press and how many presses there were.
    size_t clicks() const { return trace.matching({"\"file\":\"click.mp3\""}).size(); }
};

} // namespace

TEST_F(BackKey, OpensThePausePopupDuringPlayAndClosesItAgain) {
    FallLayer* play = launchAndPlay();
    frames(30);
    EXPECT_TRUE(back());
    PauseAlert* alert = popup(play);
    ASSERT_NE(alert, nullptr) << "as the pause button would";
    EXPECT_TRUE(play->isPaused());
    EXPECT_EQ(clicks(), 1u);
    EXPECT_FALSE(play->isScheduled("nextFrame"));
    // Read while paused, as the mark against which the calendar is checked after the popup closes.
    int toMonthEnd = play->framesToMonthEnd();

    // Half-way through the bounce-in: the close button is pressed.
    frames(10);
    EXPECT_TRUE(back());
    EXPECT_FALSE(play->isPaused());
    frames(15);
    EXPECT_EQ(popup(play), nullptr);
    EXPECT_EQ(layer(), play) << "still playing: back never leaves the play";
    EXPECT_TRUE(play->isScheduled("nextFrame"));
    EXPECT_TRUE(play->isScheduled("onTimer"));
    const int resumed = play->framesToMonthEnd();
    // The play resumes while the popup is still closing, so a few frames may be used up: from 100,
    // a value of 95 passes and 94 fails.
    EXPECT_GE(resumed, toMonthEnd - 5) << "the calendar stood still while the popup was open";
    frames(1);
    // One frame takes exactly one off the calendar, so the play is neither stopped nor counting
    // double after the pause.
    EXPECT_EQ(play->framesToMonthEnd(), resumed - 1);

    // And again: the popup opens as often as the button would open it.
    EXPECT_TRUE(back());
    EXPECT_NE(popup(play), nullptr);
}

TEST_F(BackKey, KeptWhileTheOldManSpeaksThenPausesAsThePlayResumes) {
    FallLayer* play = launch();
    frames(10);
    EXPECT_EQ(answer(), engine::BackAnswer::Kept) << "the opening: no pause yet";
    EXPECT_EQ(answer(), engine::BackAnswer::Kept) << "a second one while kept";
    EXPECT_EQ(popup(play), nullptr);
    // The wait is bounded, so a request that got lost fails the assertion below instead of hanging
    // the test.
    int waited = 0;
    while (!popup(play) && waited < kOpeningFrames + 10) {
        frames(1);
        ++waited;
    }
    ASSERT_NE(popup(play), nullptr) << "paused once the month ran";
    EXPECT_EQ(clicks(), 1u) << "two kept backs, one pause";
    EXPECT_TRUE(back()) << "closes the popup";
    frames(20);
    ASSERT_EQ(popup(play), nullptr);

    // A month's end: the old man announces the next month, then the pause.
    tally().months[2].price = 2000;
    while (play->model()->isPlaying())
        frames(1);
    EXPECT_EQ(answer(), engine::BackAnswer::Kept) << "month end";
    frames(30);
    EXPECT_EQ(popup(play), nullptr) << "not during the balloon";
    // Stops at whichever comes first, the month running or the popup. The extra frame after the
    // loop allows for the pause coming one frame after the month starts.
    while (!play->isMonthRunning() && !popup(play))
        frames(1);
    frames(1);
    EXPECT_NE(popup(play), nullptr);
    EXPECT_EQ(layer(), play);
}

TEST_F(BackKey, FirstPlayHowToPanelClosesByItsOkButton) {
    engine::SettingsStore::shared().openInMemory(); // a first launch: the how-to panel shows
    FallLayer* play = launch();
    frames(60);
    ASSERT_NE(sprite(play, "howtoSprite"), nullptr);
    // The same opening gives two answers: with the panel up the request is taken at once and
    // closes it, and without it the next request is kept.
    EXPECT_TRUE(back());
    EXPECT_EQ(sprite(play, "howtoSprite"), nullptr);
    EXPECT_EQ(popup(play), nullptr) << "the opening runs, no pause";
    EXPECT_EQ(answer(), engine::BackAnswer::Kept) << "then the opening holds it";
}

// Two popups are stacked over the play screen. The lower one has a button of its own that logs to
// the same list, so the empty result of the third case shows that a request the top popup cannot
// use does not fall through to the one below.
TEST_F(BackKey, TopMostPopupPressesItsCloseButtonOrItsOnlyOne) {
    struct Case {
        const char* what;
        int buttons;
        int backButton; // -1: none given
        std::vector<int> pressed;
    };
    const Case cases[] = {
        {"the only button", 1, -1, {0}},
        {"the close button given", 3, 2, {2}},
        {"several and none given: nothing", 3, -1, {}},
    };
    for (const Case& c : cases) {
        FallLayer* play = launchAndPlay();
        std::vector<int> pressed;
        auto below = TestPopup::create(1, pressed);
        auto top = TestPopup::create(c.buttons, pressed);
        // backButton is an index into the popup's buttons; with -1 the popup is left without a
        // given close button.
        if (c.backButton >= 0) top->setBackButton(top->buttons[c.backButton]);
        play->addChild(top, 200);
        play->addChild(below, 100); // added later, drawn below
        frames(1);
        EXPECT_TRUE(back()) << c.what << ": an open popup always takes it";
        EXPECT_EQ(pressed, c.pressed) << c.what;
        EXPECT_FALSE(play->isPaused()) << c.what << ": it never reached the play screen";

        // A hidden popup is not open; a disabled button is not pressed.
        pressed.clear();
        top->setVisible(false);
        // With the top popup hidden, the lower one is top-most. Its only button is disabled, so
        // the request must be taken with nothing pressed and without reaching the play screen.
        below->buttons[0]->setEnabled(false);
        EXPECT_TRUE(back());
        EXPECT_TRUE(pressed.empty()) << c.what;
        top->removeFromParent();
        below->removeFromParent();
        // With both popups gone the same request pauses the play, which shows that it was the
        // popups that held it back before.
        EXPECT_TRUE(back()) << "then the play screen's own";
        EXPECT_TRUE(play->isPaused());
        // The play is paused by now; the reset clears it away so that the next case launches
        // afresh.
        engine::Director::instance().reset();
    }
}

// A request made while the screens change belongs to neither yet. It is kept, and once the help
// screen has entered it presses that screen's close button, which leads to the top screen.
TEST_F(BackKey, KeptDuringAScreenTransitionForTheScreenThatComes) {
    FallLayer* play = launchAndPlay();
    app->showHelp(); // flips to the help screen
    frames(1);
    ASSERT_TRUE(engine::Director::instance().isInTransition());
    EXPECT_EQ(answer(), engine::BackAnswer::Kept);
    EXPECT_EQ(popup(play), nullptr) << "the play going away does not pause";
    auto current = [] {
        engine::Scene* scene = engine::Director::instance().runningScene();
        return std::string(scene ? scene->screenName() : "");
    };
    // Relies on runningScene() already naming the help screen during the transition; otherwise the
    // loop would end at once. At most 60 frames are allowed for the flip and the kept request
    // together.
    for (int i = 0; i < 60 && current() == "HelpScene"; ++i)
        frames(1);
    EXPECT_EQ(current(), "TopScene") << "the help screen's close button, once it had entered";
}

// Runs the game's real popups through the same steps; `tag` is the button that a back request must
// press in each.
TEST_F(BackKey, EachGamePopupPressesItsCloseOrOkButton) {
    FallLayer* play = launchAndPlay();
    struct Case {
        const char* what;
        engine::RefPtr<BoundView> popup;
        int tag;
    };
    Case cases[] = {
        {"pause", PauseAlert::create(), 2},
        {"app list offer", AppliAlert::createAppliAlert(), AppliAlert::kCloseTag},
        {"small popup with a second button", CustomAlert::createBtn("res/popup/btn_ok_small.png"),
         CustomAlert::kOkTag},
        {"small popup", CustomAlert::createBtn(""), CustomAlert::kOkTag},
        {"hidden entry earned", UraCollectionGetAlert::createIntroAlert(play),
         UraCollectionGetAlert::kOkTag},
    };
    for (Case& c : cases) {
        ASSERT_NE(c.popup, nullptr) << c.what;
        // The recorder lasts for one iteration, so the popup is taken off the play screen before
        // the iteration ends.
        ClickRecorder heard;
        c.popup->setDelegate(&heard);
        play->addChild(c.popup, 300);
        c.popup->show();
        frames(30);
        EXPECT_TRUE(back()) << c.what;
        // Compares the whole list, so a second press or a press of another button fails as well.
        EXPECT_EQ(heard.tags, std::vector<int>{c.tag}) << c.what;
        c.popup->removeFromParent();
    }
    // One check covers all the popups, since nothing in the loop resumes the play.
    EXPECT_FALSE(play->isPaused()) << "no back reached the play screen";
}

TEST_F(BackKey, AFullScreenOverlayClosesByItsCloseBarAndCoversTheScreenBelow) {
    FallLayer* play = launchAndPlay();
    auto list = AppliLayer::create();
    ASSERT_NE(list, nullptr);
    play->addChild(list, 300);
    list->show();
    frames(30);
    EXPECT_TRUE(back());
    EXPECT_FALSE(play->isPaused()) << "the play screen below heard nothing";
    frames(30);
    // The test's own reference keeps the list alive after its removal, so its parent can still be
    // asked for.
    EXPECT_EQ(list->parent(), nullptr) << "slid away and removed, as its close bar does";
    EXPECT_TRUE(back()) << "then the play screen's own";
    EXPECT_TRUE(play->isPaused());
}
