// The small popups and the app list: their buttons, indexes, pictures,
// touch blocking, and where the app list's loads go.
#include "../web/LoopbackServer.h"
#include "App/WebPages.h"
#include "GameFixture.h"
#include "Utils/Utils.h"
#include "View/Popup/AppliAlert.h"
#include "View/Popup/AppliLayer.h"
#include "View/Popup/CustomAlert.h"
#include "View/Popup/UraCollectionGetAlert.h"
#include "View/UI/ButtonEx.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "engine/touch/TouchDispatcher.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;

namespace {

// Plays the part of the screen that opens a popup. A click makes the popup close; when it reports
// back, its index is recorded and it is taken out of the tree. The app list reports through
// closeOverLayer, which is merely counted.
class Host : public AbstractViewLayer, public BoundViewDelegate, public OverLayerDelegate {
public:
    static RefPtr<Host> create() {
        // adopt takes over the reference that new created, so a failed init frees the object when
        // s goes out of scope.
        auto s = RefPtr<Host>::adopt(new Host());
        return s->init() ? s : nullptr;
    }
    void didClickBoundView(BoundView* view, Ref*) override { view->close(); }
    void didCloseBoundView(BoundView* view, int index) override {
        // The index is noted first, because the removal may release the popup.
        closed.push_back(index);
        view->removeFromParent();
    }
    void closeOverLayer() override { ++overLayerClosed; }
    std::vector<int> closed;
    int overLayerClosed = 0;
};

// Puts a Host into a running scene with a full-screen button beneath whatever a test opens. below_
// counts the taps that reach that button, so a test can prove that a popup kept them to itself.
class Popups : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(haveResources()) << "resource pack not built: the build makes it";
        FileUtils::instance().addSearchPath("sound");
        // A phone-sized view, so pictures load at their @2x names.
        Director::instance().setView(View::create("My Game"));
        // Frame points in these tests count in this 320 by 480 space, and tapFrame depends on the
        // height.
        Director::instance().setDesignResolution({320, 480});
        auto scene = Scene::create();
        host_ = Host::create();
        scene->addChild(host_);
        Director::instance().runWithScene(scene);
        // A button of the screen below, over the whole screen.
        auto below = ButtonEx::create(
            "", {0, 0, 320, 480}, nullptr, [this](Ref*) { ++below_; }, ButtonSeNone);
        host_->addChild(Menu::createWithItem(below));
        host_->setPositionFrame(below, {0, 0, 320, 480});
    }
    void TearDown() override {
        // The page base is shared by all tests, so one pointing at a test's own server must not
        // outlast it.
        WebPages::setBase("");
        GameFixture::TearDown();
    }
    /// A tap at a frame point (from the top-left, y down).
    void tapFrame(float x, float y) {
        // Touches count y from the bottom, so a frame y of 456 becomes 24. Press and release get a
        // frame each, so that they are handled as two separate steps.
        auto& touch = Director::instance().touchDispatcher();
        touch.queueBegan(0, {x, 480 - y});
        frames(1);
        touch.queueEnded(0, {x, 480 - y});
        frames(1);
    }
    /// Opens `popup` over the host as the screens do and waits out its bounce.
    void open(BoundView* popup) {
        // The high z order places the popup above the button below, and the delegate is set before
        // show so that no report is missed.
        host_->addChild(popup, 100);
        popup->setDelegate(host_);
        popup->show();
        frames(30);
    }
    /// Steps frames until no load is pending and its outcome is delivered.
    void settle() {
        // The loads run in real time on other threads, so the loop sleeps a little between frames.
        // After five seconds it gives up without failing; the expectations that follow then report
        // what is absent.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (MainThreadQueue::instance().pending() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frames(1);
        }
        frames(2);
    }
    // Counts since the trace was last cleared, so tests compare it with an earlier value or with
    // the total of their taps.
    size_t clicks() { return trace.matching({"\"file\":\"click.mp3\""}).size(); }
    /// Picture paths of the buttons under `node`, in tree order, with tags.
    static void buttons(Node* node, std::vector<std::pair<std::string, int>>& out) {
        // Visits a node before its children and appends to out without clearing it, so a caller
        // that reuses the vector must empty it first. A button without a sprite or texture is
        // still listed, with an empty path.
        if (auto* b = dynamic_cast<ButtonEx*>(node)) {
            auto* look = dynamic_cast<Sprite*>(b->normalImage());
            out.emplace_back(look && look->texture() ? look->texture()->path() : "", b->tag());
        }
        for (Node* c : node->children())
            buttons(c, out);
    }

    RefPtr<Host> host_;
    int below_ = 0;
};

bool endsWith(const std::string& s, const std::string& tail) {
    // The length check must come first: with a tail longer than s the unsigned subtraction would
    // wrap, and compare would throw out_of_range.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

TEST_F(Popups, AppliAlertReportsOneForTheListAndThreeForClose) {
    struct Case {
        float x, y;
        int index;
    } cases[] = {{160, 258, AppliAlert::kAppliTag}, {159.5f, 364.5f, AppliAlert::kCloseTag}};
    for (const Case& c : cases) {
        // Both rounds share one host, so the index of the previous round has to go.
        host_->closed.clear();
        auto alert = AppliAlert::createAppliAlert();
        ASSERT_NE(alert, nullptr);
        open(alert.get());
        tapFrame(10, 10); // the dimmed corner: nothing, not even the screen below
        tapFrame(c.x, c.y);
        // The popup reports its index once its closing animation has run, which these frames allow
        // for.
        frames(12);
        EXPECT_EQ(host_->closed, std::vector<int>{c.index});
        EXPECT_EQ(below_, 0);
    }
    std::vector<std::pair<std::string, int>> seen;
    // This alert is never opened; it is built to read the pictures and the order of its buttons.
    auto alert = AppliAlert::createAppliAlert();
    buttons(alert.get(), seen);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(endsWith(seen[0].first, "res/result/appli/btn_appli@2x.png")) << seen[0].first;
    EXPECT_TRUE(endsWith(seen[1].first, "res/result/appli/btn_close@2x.png")) << seen[1].first;
    // One click sound for each of the two buttons tapped; the taps on the dimmed corner made none.
    EXPECT_EQ(clicks(), 2u);
}

TEST_F(Popups, CustomAlertShowsThePassedPictureAsItsSecondButton) {
    std::vector<std::pair<std::string, int>> seen;
    // Without a picture the alert has a single button. Its file keeps the plain name, unlike the
    // second button below, whose name carries @2x.
    auto plain = CustomAlert::createBtn("");
    ASSERT_NE(plain, nullptr);
    buttons(plain.get(), seen);
    ASSERT_EQ(seen.size(), 1u) << "without a picture only OK";
    EXPECT_TRUE(endsWith(seen[0].first, "res/popup/btn_ok_small.png")) << "its plain name";
    EXPECT_EQ(seen[0].second, CustomAlert::kOkTag);

    struct Case {
        float x, y;
        int index;
    } cases[] = {{160, 315, CustomAlert::kOkTag}, {160, 272.5f, CustomAlert::kSecondTag}};
    for (const Case& c : cases) {
        host_->closed.clear();
        // The plain path goes through imageString, which is why the button's picture is expected
        // under its @2x name.
        auto alert = CustomAlert::createBtn(imageString("res/popup/btn_collection.png"));
        ASSERT_NE(alert, nullptr);
        seen.clear();
        buttons(alert.get(), seen);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_TRUE(endsWith(seen[1].first, "res/popup/btn_collection@2x.png"));
        EXPECT_EQ(seen[1].second, CustomAlert::kSecondTag);
        open(alert.get());
        // Both buttons lie inside the popup's picture.
        Rect picture{25.5f, 112, 269, 231};
        for (Node* n : alert->boundLayer->children())
            for (Node* item : n->children())
                if (auto* b = dynamic_cast<ButtonEx*>(item)) {
                    // For an upright rectangle, two opposite corners inside the picture are
                    // enough. The picture spans x from 25.5 to 294.5 and y from 112 to 343.
                    Rect f = alert->getPositionFrame(b);
                    EXPECT_TRUE(
                        picture.contains(f.origin) &&
                        picture.contains({f.origin.x + f.size.width, f.origin.y + f.size.height}))
                        << b->tag();
                }
        tapFrame(c.x, c.y);
        frames(12);
        EXPECT_EQ(host_->closed, std::vector<int>{c.index});
    }
    EXPECT_EQ(below_, 0);
}

TEST_F(Popups, UraCollectionGetAlertNeedsItsContainerAndClosesWithOk) {
    // A null container is refused with a null result and one assert line in the trace, and the
    // program carries on.
    EXPECT_EQ(UraCollectionGetAlert::createIntroAlert(nullptr), nullptr);
    EXPECT_EQ(trace.matching({"Assert failed: container is null"}).size(), 1u);
    auto alert = UraCollectionGetAlert::createIntroAlert(host_.get());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->container, host_.get());
    std::vector<std::pair<std::string, int>> seen;
    buttons(alert.get(), seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].second, UraCollectionGetAlert::kOkTag);
    open(alert.get());
    tapFrame(160, 315);
    frames(12);
    // OK reports index 0 here, and the host has recorded that single close.
    EXPECT_EQ(host_->closed, std::vector<int>{0});
    EXPECT_EQ(below_, 0);
}

// The list starts one screen height below its place and slides up. From show until its removal it
// must hold back touches everywhere, including the part of the screen it doesn't cover yet.
TEST_F(Popups, AppListSlidesInBlocksEverythingBelowAndSlidesOutOnce) {
    auto list = AppliLayer::create();
    ASSERT_NE(list, nullptr);
    host_->addChild(list, 100);
    list->show();
    list->setOverLayerDelegate(host_.get());
    EXPECT_EQ(trace.matching({"\"method\":\"hideDomobBanner\""}).size(), 1u);
    EXPECT_EQ(list->position(), Vec2(0, -480));
    frames(9);
    // Half way up: the uncovered top of the screen hears nothing either.
    tapFrame(160, 20);
    EXPECT_EQ(below_, 0);
    frames(9);
    EXPECT_EQ(list->position(), Vec2(0, 0));
    tapFrame(160, 200); // on the page, away from any link
    EXPECT_EQ(below_, 0);

    size_t before = clicks();
    tapFrame(160, 456); // the close bar
    // A second tap during the slide must not start another close: the click count rises by one,
    // and the host is told once.
    tapFrame(160, 470); // again while it slides: nothing more
    EXPECT_EQ(clicks(), before + 1);
    frames(16);
    EXPECT_EQ(host_->overLayerClosed, 1);
    // The test's own reference keeps the list alive after its removal, so its parent can still be
    // asked for.
    EXPECT_EQ(list->parent(), nullptr);
    EXPECT_EQ(below_, 0);
    tapFrame(160, 200);
    EXPECT_EQ(below_, 1) << "touches pass once the list is gone";
}

// The list shows its page, through its server's redirects, and sends what
// the player taps to the browser.
TEST_F(Popups, AppListShowsItsPageAndSendsTappedLinksToTheBrowser) {
    // The link is relative to the server's root, so it resolves to the same address whichever base
    // the page was loaded from.
    const std::string html = R"(<html><head><title>Credits</title></head><body>
        <a href="/elsewhere.html">Somewhere else</a></body></html>)";
    // The second path answers with a redirect to the first. Loading by /site takes one request and
    // by /moved two, which gives the three requests expected at the end.
    LoopbackServer server({
        {"/site/applist/android.html", {200, html, ""}},
        {"/moved/applist/android.html", {302, "", "/site/applist/android.html"}},
    });
    struct Case {
        const char* base;
    } cases[] = {{"/site"}, {"/moved"}};
    const std::string page = server.url("/site/applist/android.html");
    const std::string out = server.url("/elsewhere.html"); // the URL sent to the browser
    for (const Case& c : cases) {
        // Clearing the trace lets the counts of 1 below apply to each round by itself.
        trace.lines.clear();
        // The base must point at the local server before the list is shown and starts loading.
        WebPages::setBase(server.url(c.base));
        auto list = AppliLayer::create();
        ASSERT_NE(list, nullptr);
        host_->addChild(list, 100);
        list->show();
        frames(20);
        settle();
        // The start is logged with the address asked for, and the finish with the one reached. For
        // /moved these differ, which shows that the redirect was followed.
        std::string first = server.url(std::string(c.base) + "/applist/android.html");
        EXPECT_EQ(trace.matching({"onWebViewShouldStartLoading, url is " + first}).size(), 1u);
        {
            EXPECT_EQ(trace.matching({"onWebViewDidFinishLoading, url is " + page}).size(), 1u);
            // Find the link's row by its text, as a player would.
            Label* row = nullptr;
            std::function<void(Node*)> find = [&](Node* n) {
                // Walks the whole tree and keeps the last label with this exact text; the lambda
                // refers to itself through the std::function so that it can recurse.
                if (auto* l = dynamic_cast<Label*>(n); l && l->string() == "Somewhere else")
                    row = l;
                for (Node* k : n->children())
                    find(k);
            };
            find(list.get());
            ASSERT_NE(row, nullptr);
            Vec2 at = row->convertToWorldSpace(
                {row->contentSize().width / 2, row->contentSize().height / 2});
            // World points count y from the bottom while tapFrame expects it from the top, so the
            // label's centre is flipped here and flipped back inside.
            tapFrame(at.x, 480 - at.y);
            settle();
        }
        // The tapped address is announced like a page load, but it then goes out as one click
        // event and one openUrl call to the host.
        EXPECT_EQ(trace.matching({"onWebViewShouldStartLoading, url is " + out}).size(), 1u);
        EXPECT_EQ(
            trace.matching({"\"method\":\"setupEvent\"", "KuriLinkdeck", "Clicked", out}).size(),
            1u)
            << trace.lines.size();
        EXPECT_EQ(trace.matching({"\"method\":\"openUrl\"", out}).size(), 1u);
        // Taken out directly, without the close bar, so that the next round starts with no list on
        // the host.
        list->removeFromParent();
    }
    // Nothing but the list pages was fetched: the tapped link stayed out.
    EXPECT_EQ(server.requests(),
              (std::vector<std::string>{"/site/applist/android.html", "/moved/applist/android.html",
                                        "/site/applist/android.html"}));
    EXPECT_EQ(below_, 0);
}
