/*
 * Loads pages from an in-process server through the fixture's web view and checks what comes back
 * through its callbacks: which URLs the view asks about, which loads finish or fail, and what the
 * page then holds. A test usually starts a load, calls settle() to step frames until the answer is
 * delivered, then compares the lists the callbacks filled. Those lists grow across loads, so a
 * test clears the ones it is about to compare again. Later tests tap at points taken from the
 * current layout, so the page must be settled before a point is asked for. The URL resolution
 * cases at the end need neither view nor server.
 */
#include "engine/web/WebView.h"

#include "LoopbackServer.h"
#include "WebViewFixture.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/web/WebFetch.h"
#include "engine/web/WebPage.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;

namespace {

// The title has padding and a double space so that the test can see both collapsed to "Our apps".
// The three links cover a path from the host's root, a path relative to the page, and a full URL
// that must come through unchanged.
const char* kPage = R"(<!doctype html><html><head><title> Our  apps </title></head>
<body><a href="/one">First app</a> <a href="two.html">Second</a>
<a href="https://example.invalid/x">Elsewhere</a></body></html>)";

class WebViewTest : public WebViewFixture {
protected:
    // Each entry maps a path to its answer: the status, the body, and for a 302 the target of the
    // redirect. "/huge" is a single byte over kWebMaxBodyBytes, so it tests the limit itself.
    LoopbackServer server_{{
        {"/page", {200, kPage, "", false}},
        {"/one", {200, "<title>One</title>", "", false}},
        {"/moved", {302, "", "/page", false}},
        {"/to-file", {302, "", "file:///etc/passwd", false}},
        {"/loop", {302, "", "/loop", false}},
        {"/huge", {200, std::string(kWebMaxBodyBytes + 1, 'x'), "", false}},
        {"/deep", {200, deepPage(), "", false}},
        {"/long", {200, longPage(), "", false}},
        {"/wrapped", {200, "<a href=/w>" + kWrapped + "</a> <a href=/next>Next</a>", "", false}},
    }};
    // Wider than a line: it wraps.
    static inline const std::string kWrapped = "一二三四五六七八九十一二三四五六七八九十一二三";
    // As many links as a page keeps, each with the longest text a row shows.
    static std::string longPage() {
        std::string text;
        // The character takes three bytes in UTF-8, so the loop stops at the last whole one that
        // fits: a limit of 10 would give 9 bytes, never a character cut in half.
        while (text.size() + 3 <= WebPage::kMaxTextBytes)
            text += "栗";
        std::string html = "<title>Long</title>";
        // The index in front of the text makes each link's words differ, which lets a test find
        // one link by its text and match it to its "/l" URL.
        for (size_t i = 0; i < WebPage::kMaxLinks; ++i)
            html += "<a href=/l" + std::to_string(i) + ">" + std::to_string(i) + text + "</a>";
        return html;
    }
    // Nested deeper than a page may be, with a link before and after.
    static std::string deepPage() {
        std::string html = "<a href=/first>First</a>";
        // The bound is inclusive, so kMaxNesting + 1 divs are opened, and none is closed.
        for (int i = 0; i <= WebPage::kMaxNesting; ++i)
            html += "<div>";
        return html + "<a href=/last>Last</a>";
    }
};

} // namespace

TEST_F(WebViewTest, FinishedPageShowsItsTitleAndResolvedLinks) {
    view_->loadURL(server_.url("/page"));
    settle();
    ASSERT_EQ(finished_, std::vector<std::string>{server_.url("/page")});
    EXPECT_EQ(view_->page().title, "Our apps");
    ASSERT_EQ(view_->page().links.size(), 3u);
    EXPECT_EQ(view_->page().links[0].url, server_.url("/one"));
    EXPECT_EQ(view_->page().links[1].url, server_.url("/two.html"));
    EXPECT_EQ(view_->page().links[2].url, "https://example.invalid/x");
    EXPECT_EQ(view_->page().links[0].text, "First app");
    EXPECT_FALSE(view_->isLoading());
}

// Each case must report exactly one failure, under the URL first asked for: "/to-file" is reported
// as itself, not as its redirect target. Only failed_ is cleared in the loop, so the check on
// finished_ after it covers all the cases together.
TEST_F(WebViewTest, FailuresAreReported) {
    struct Case {
        std::string url;
    } cases[] = {{server_.url("/nothing-here")},
                 {"http://127.0.0.1:1/"},
                 {server_.url("/to-file")}, // a web page never redirects to a local file
                 {server_.url("/huge")},
                 {server_.url("/deep")}, // nested deeper than kMaxNesting
                 {"file:///etc/passwd"}, // outside the resource root
                 {"ftp://127.0.0.1/x"},
                 {"data:text/html,<a href=x>x</a>"},
                 {"javascript:alert(1)"},
                 {"about:blank"},
                 {"no scheme at all"}};
    for (const auto& c : cases) {
        failed_.clear();
        view_->loadURL(c.url);
        settle();
        EXPECT_EQ(failed_, std::vector<std::string>{c.url}) << c.url;
        EXPECT_FALSE(view_->isLoading()) << c.url;
    }
    EXPECT_TRUE(finished_.empty());
}

// refuse_ matches any URL that contains it, and the callback then returns false. A refusal is
// neither a finish nor a failure, so both lists stay empty as well as the server's record.
TEST_F(WebViewTest, RefusedLoadFetchesNothing) {
    refuse_ = "/page";
    view_->loadURL(server_.url("/page"));
    settle();
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_TRUE(finished_.empty());
    EXPECT_TRUE(failed_.empty());
}

TEST_F(WebViewTest, RedirectIsANewLoadRequest) {
    view_->loadURL(server_.url("/moved"));
    settle();
    EXPECT_EQ(asked_, (std::vector<std::string>{server_.url("/moved"), server_.url("/page")}));
    EXPECT_EQ(finished_, std::vector<std::string>{server_.url("/page")});
    EXPECT_EQ(requests_,
              (std::vector<WebView::Request>{WebView::Request::Load, WebView::Request::Redirect}));

    // Refusing the redirect's target stops there.
    asked_.clear();
    finished_.clear();
    refuse_ = "/page";
    view_->loadURL(server_.url("/moved"));
    settle();
    EXPECT_EQ(asked_.size(), 2u);
    EXPECT_TRUE(finished_.empty());
    // The server's record runs over both loads: "/moved" and "/page" come from the first, and the
    // second adds only "/moved", which shows that the refused target was not fetched.
    EXPECT_EQ(server_.requests(), (std::vector<std::string>{"/moved", "/page", "/moved"}));
}

TEST_F(WebViewTest, ARedirectLoopEndsInAFailure) {
    load(server_.url("/loop"));
    // The first load is asked about once and each followed redirect once more, so a limit of 5
    // would give 6 entries. The redirect after that ends the load without another question.
    EXPECT_EQ(asked_.size(), size_t{WebView::kMaxRedirects} + 1);
    EXPECT_EQ(failed_, std::vector<std::string>{server_.url("/loop")});
    EXPECT_FALSE(view_->isLoading());
}

// The touch is queued by hand with a frame after each half, so the press is handled before the
// release. requests_ still holds the entry for the first load, hence the look at its last element
// only.
TEST_F(WebViewTest, TappingALinkRowAsksToLoadItsUrl) {
    view_->loadURL(server_.url("/page"));
    settle();
    asked_.clear();
    Vec2 firstLink = pointOf("First app");
    auto& touch = Director::instance().touchDispatcher();
    touch.queueBegan(0, firstLink);
    frames(1);
    touch.queueEnded(0, firstLink);
    frames(1);
    settle();
    EXPECT_EQ(asked_, std::vector<std::string>{server_.url("/one")});
    EXPECT_EQ(view_->page().title, "One");
    EXPECT_EQ(requests_.back(), WebView::Request::Tap);
}

// Both references go while the load is still pending: the scene's with removeFromParent() and the
// fixture's with reset().
TEST_F(WebViewTest, ViewDestroyedDuringALoadDropsTheResult) {
    view_->loadURL(server_.url("/page"));
    view_->removeFromParent();
    view_.reset();
    settle(); // must not touch the dead view (asan)
    EXPECT_TRUE(finished_.empty());
}

TEST_F(WebViewTest, AViewPutBackOnStageHearsTouchesAgain) {
    load(server_.url("/page"));
    Vec2 firstLink = pointOf("First app");
    // Taken off with cleanup (as a closing screen does), then shown again.
    RefPtr<WebView> keep = view_;
    view_->removeFromParent(true);
    scene_->addChild(view_);
    asked_.clear();
    tap(firstLink);
    EXPECT_EQ(asked_, std::vector<std::string>{server_.url("/one")});
}

TEST_F(WebViewTest, ShouldStartMayTakeTheViewOffTheStage) {
    load(server_.url("/page"));
    Vec2 firstLink = pointOf("First app");
    // The callback captures the fixture, which outlives the view, and uses neither view nor url
    // once the view has been removed. Returning true lets the load go on without it.
    view_->shouldStartLoading = [this](WebView* view, const std::string& url) {
        asked_.push_back(url);
        view->removeFromParent();
        return true;
    };
    // pointOf() reads through view_, so the point has to be taken before this reset.
    view_.reset(); // the scene held the only other reference
    asked_.clear();
    tap(firstLink);
    settle(); // the load and its answer outlive the view (asan)
    EXPECT_EQ(asked_, std::vector<std::string>{server_.url("/one")});
}

TEST_F(WebViewTest, TheTitleParagraphCanBeLeftOut) {
    EXPECT_FALSE(WebView::create({10, 10})->showsTitle()) << "left out unless asked for";
    load(server_.url("/page"));
    ASSERT_NE(view_->nodeShowing("Our apps"), nullptr);
    float withTitle = pointOf("First app").y;
    view_->setShowsTitle(false);
    settle();
    EXPECT_EQ(view_->nodeShowing("Our apps"), nullptr);
    // World y grows upwards, so moving up the screen means a larger y.
    EXPECT_GT(pointOf("First app").y, withTitle) << "the links move up into its place";
    asked_.clear();
    tap(pointOf("First app"));
    EXPECT_EQ(asked_, std::vector<std::string>{server_.url("/one")});
}

// A long page is laid out on a loader thread and built a share a frame (its
// lines' text rasterised), so no frame pays for all of it; the page shown
// changes once all of it is built, and the load finishes then. Its last
// link is tapped as any other.
TEST_F(WebViewTest, ALongPageIsBuiltOverFramesAndFinishesWithItsLastNode) {
    view_->loadURL(server_.url("/long"));
    size_t built = 0;
    int frames = 0;
    bool shownEarly = false;
    for (int i = 0; i < 4000 && finished_.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The local counter hides the fixture's frames(), so the call needs this->.
        this->frames(1);
        // A count of zero means nothing is being built, so the frame is not counted. The frame
        // that finishes the load must also land here, since it has a layout and would otherwise
        // count as shown early.
        if (view_->itemCount() == 0) continue;
        // Both counts are unsigned, so a count that went backwards would wrap to a huge number and
        // fail here too.
        EXPECT_LE(view_->builtItems() - built, WebView::kItemsPerFrame);
        shownEarly = shownEarly || view_->layout() != nullptr;
        built = view_->builtItems();
        ++frames;
    }
    ASSERT_EQ(finished_, std::vector<std::string>{server_.url("/long")});
    EXPECT_FALSE(shownEarly) << "a half-built page was shown";
    EXPECT_GT(frames, 2);
    ASSERT_NE(view_->layout(), nullptr);
    // The page holds more text than a layout takes (PageMarkup::kMaxTextBytes):
    // the links past it are left without words.
    const auto& links = view_->layout()->links;
    EXPECT_EQ(links.size(), WebPage::kMaxLinks);
    size_t last = links.size() - 1;
    // Walks back from the end to the last link that was given an area on the page. The test on
    // zero keeps the unsigned index from wrapping.
    while (last > 0 && links[last].areas.empty())
        --last;
    EXPECT_GT(last, WebPage::kMaxLinks / 3);
    // The very last link must have no area, which proves that the text limit was really reached.
    EXPECT_LT(last, WebPage::kMaxLinks - 1);
    // pointOf() finds only what overlaps the visible part, so the view is scrolled to its end
    // first.
    view_->setScrollOffset(view_->maxScrollOffset());
    asked_.clear();
    tap(pointOf(links[last].text));
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0], server_.url("/l" + std::to_string(last)));
}

// A link over two lines is found by all its words (as a script presses
// it) and followed from either line.
TEST_F(WebViewTest, ALinkThatWrapsIsOneLinkOnEachLine) {
    load(server_.url("/wrapped"));
    ASSERT_NE(view_->layout(), nullptr);
    const auto& link = view_->layout()->links.at(0);
    ASSERT_EQ(link.text, kWrapped);
    ASSERT_GE(link.areas.size(), 2u);
    EXPECT_GT(link.areas.back().minY(), link.areas.front().minY()) << "on two lines";
    EXPECT_NE(view_->nodeShowing(kWrapped), nullptr);
    // The areas are in reading order, so the first and last lie on different lines, as checked
    // above.
    for (const Rect* area : {&link.areas.front(), &link.areas.back()}) {
        asked_.clear();
        // Layout y runs down from the page's top and node y runs up from the view's bottom, so it
        // is flipped over the height of 480: an area at 20 that is 20 high has its middle at 30,
        // giving 450. The page is not scrolled, so no offset is added.
        tap(view_->convertToWorldSpace(
            {area->minX() + area->size.width / 2, 480 - (area->minY() + area->size.height / 2)}));
        EXPECT_EQ(asked_, std::vector<std::string>{server_.url("/w")});
    }
}

// Resolution works on the text of the URLs alone. Surplus ".." steps stop at the root, so a file
// reference can resolve outside the page's folder; refusing such a URL is left to the load. A base
// with no path to resolve against, such as about:blank, gives an empty string.
TEST(ResolveUrl, ResolvesReferencesAgainstAPage) {
    struct Case {
        const char* base;
        const char* ref;
        const char* expected;
    } cases[] = {
        {"http://h/a/b.html", "c.html", "http://h/a/c.html"},
        {"http://h/a/b.html", "../c", "http://h/c"},
        {"http://h/a/b.html", "./", "http://h/a/"},
        {"http://h/a/b.html", "/x?y=1", "http://h/x?y=1"},
        {"http://h/a/b.html", "//other/z", "http://other/z"},
        {"http://h/a/b.html?q", "?r", "http://h/a/b.html?r"},
        {"http://h", "p", "http://h/p"},
        {"https://h/a/", "mailto:me@h", "mailto:me@h"},
        {"http://h/a/b", "  spaced  ", "http://h/a/spaced"},
        {"file:///res/web/page.html", "pics/a.png", "file:///res/web/pics/a.png"},
        {"file:///res/web/page.html", "../../../../etc/passwd", "file:///etc/passwd"},
        {"file:///res/web/page.html", "/other.html", "file:///other.html"},
        {"file://localhost/res/page.html", "b.html", "file://localhost/res/b.html"},
        {"about:blank", "x.html", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveUrl(c.base, c.ref), c.expected) << c.base << " + " << c.ref;
}
