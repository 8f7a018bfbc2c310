/*
 * Checks how a paged scroll view moves and what it tells its listener. Tests drive the view by
 * touches or by a timed offset change, step the frame loop, then read the Recorder's notes and the
 * view's offset. The offset runs from 0 down to -640, and page p rests at -320 * p. A motion that
 * runs its course gives a Scrolled note a frame and then a single Stopped. A drag that ends after
 * a still pause throws nothing, while one that ends straight after a move flings the view.
 */
#include "engine/ui/ScrollView.h"

#include "EngineFixture.h"
#include "engine/node/Menu.h"
#include "engine/touch/TouchDispatcher.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// What the scroll view said, with the frame and the offset at the time.
struct Note {
    enum Kind { Scrolled, Stopped, Dragging } kind;
    int64_t frame;
    float x;
};

class Recorder : public ScrollViewListener {
public:
    void scrollViewDidScroll(ScrollView* v) override { add(Note::Scrolled, v); }
    void scrollViewDidStop(ScrollView* v) override { add(Note::Stopped, v); }
    void scrollViewWillBeginDragging(ScrollView* v) override { add(Note::Dragging, v); }

    int count(Note::Kind kind) const {
        int n = 0;
        for (const Note& note : notes)
            n += note.kind == kind;
        return n;
    }
    std::vector<Note> notes;
    std::function<void(ScrollView*)> onScroll;

private:
    void add(Note::Kind kind, ScrollView* v) {
        // The note is written before the hook runs, and v is not touched after it, because the
        // hook may remove the view and so destroy it.
        notes.push_back({kind, Director::instance().frame(), v->contentOffset().x});
        if (kind == Note::Scrolled && onScroll) onScroll(v);
    }
};

/// Three 320-unit pages side by side, paged horizontally, filling the screen.
class ScrollViewPaging : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Two tests call SetUp() again for each of their cases, so the notes and the hook of the
        // case before are dropped here.
        recorder = Recorder();
        auto made = ScrollView::create({320, 480});
        view = made.get();
        view->setContentSize({960, 480});
        view->setDirection(ScrollDirection::Horizontal);
        view->setPagingEnabled(true);
        view->setPageSize({320, 480});
        view->setListener(&recorder);
        scene_->addChild(view);
    }

    /// Drags by `dx` in 10-unit moves, one a frame, then rests long enough
    /// to throw nothing and lifts.
    void slowDrag(float dx, float fromX = 200) {
        Vec2 p{fromX, 240};
        down(p);
        // A drag of -160 makes 16 moves; scaling dx by i / steps puts the last one on fromX + dx.
        int steps = static_cast<int>(std::abs(dx) / 10);
        for (int i = 1; i <= steps; ++i)
            move({fromX + dx * i / steps, 240});
        // The still frames outlast kVelocityFrames, so the drag's moves no longer count as speed
        // when the finger lifts.
        frames(static_cast<int>(ScrollView::kVelocityFrames) + 1);
        up({fromX + dx, 240});
    }
    /// Runs frames until the view is still and no finger is down.
    void settle() {
        // The cap of 600 frames keeps a view that never rests from hanging the run; the checks
        // that follow then fail instead.
        for (int i = 0; i < 600 && (view->isMoving() || view->isDragging()); ++i)
            frames(1);
    }

    Recorder recorder;
    ScrollView* view = nullptr;
};

// Dragged by 170 from -320 the view is let go at -150, nearer to 0 than to -320; dragged by 160 it
// is at -160, exactly between, and goes back to -320.
TEST_F(ScrollViewPaging, ADragEndingBetweenPagesSettlesOnTheNearerOne) {
    struct Case {
        float startX, dragX, restX;
    } cases[] = {
        {0, -100, 0},      {0, -200, -320},    {0, -160, -320}, // a tie goes to the later page
        {-320, 160, -320}, {-320, 170, 0},     {0, -480, -640}, // tie from page 1 stays
        {0, 100, 0},       {-640, -200, -640}, {0, -900, -640}, // held at the limits
    };
    for (const auto& c : cases) {
        SetUp();
        view->setContentOffset({c.startX, 0});
        recorder.notes.clear();
        // A drag to the left starts at 300 and one to the right at 20, so the finger goes down on
        // the view with room to travel.
        slowDrag(c.dragX, c.dragX < 0 ? 300 : 20);
        settle();
        EXPECT_EQ(view->contentOffset(), Vec2(c.restX, 0)) << c.startX << " by " << c.dragX;
        ASSERT_FALSE(recorder.notes.empty());
        EXPECT_EQ(recorder.notes.back().kind, Note::Stopped) << c.startX << " by " << c.dragX;
        EXPECT_EQ(recorder.count(Note::Stopped), 1) << c.startX << " by " << c.dragX;
    }
}

TEST_F(ScrollViewPaging, TheSnapRunsOneScrolledAFrameThenComesToRestOnce) {
    slowDrag(-100, 300);
    const int64_t released = frame();
    EXPECT_EQ(view->contentOffset().x, -100);
    recorder.notes.clear();
    // 40 frames where 12 suffice, so that a late or repeated note would show in the count.
    frames(40);
    // kSnapSeconds at 60 frames a second: frames released+1 ... released+12.
    ASSERT_EQ(recorder.notes.size(), 13u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(recorder.notes[i].kind, Note::Scrolled) << i;
        EXPECT_EQ(recorder.notes[i].frame, released + 1 + i) << i;
        if (i > 0) {
            EXPECT_GT(recorder.notes[i].x, recorder.notes[i - 1].x) << i;
        }
    }
    // The comparison is exact: the last step has to land on the page itself, not close to it.
    EXPECT_EQ(recorder.notes[11].x, 0);
    EXPECT_EQ(recorder.notes[12].kind, Note::Stopped);
    EXPECT_EQ(recorder.notes[12].frame, released + 12);
}

TEST_F(ScrollViewPaging, AnAnimatedOffsetChangeEndsWithScrolledThenRest) {
    frames(1);
    const int64_t start = frame();
    view->setContentOffsetInDuration({-640, 0}, 0.1f);
    frames(3);
    // A second request replaces the first; only the second comes to rest.
    view->setContentOffsetInDuration({-320, 0}, 0.2f);
    const int64_t second = frame();
    frames(30);
    ASSERT_GE(recorder.notes.size(), 2u);
    EXPECT_EQ(recorder.notes.front().frame, start + 1);
    const Note& last = recorder.notes.back();
    const Note& beforeLast = recorder.notes[recorder.notes.size() - 2];
    EXPECT_EQ(beforeLast.kind, Note::Scrolled);
    EXPECT_EQ(beforeLast.frame, second + 12);
    EXPECT_EQ(beforeLast.x, -320);
    EXPECT_EQ(last.kind, Note::Stopped);
    EXPECT_EQ(last.frame, second + 12);
    // The first motion is cut off after 3 of its 6 frames and reports no rest, so the one Stopped
    // is the second's, after all 12 of its steps.
    EXPECT_EQ(recorder.count(Note::Stopped), 1);
    EXPECT_EQ(recorder.count(Note::Scrolled), 3 + 12);
}

TEST_F(ScrollViewPaging, AFlingKeepsItsSpeedSlowsDownAndThenSnaps) {
    down({300, 240});
    move({280, 240});
    move({260, 240});
    move({240, 240});
    up({240, 240}); // one frame after the last move: still a fling
    EXPECT_EQ(view->contentOffset().x, -60);
    frames(1);
    EXPECT_EQ(view->contentOffset().x, -80); // 20 units a frame, as the finger went
    frames(1);
    EXPECT_EQ(view->contentOffset().x, -98); // then 10 % less each frame
    settle();
    // Shrinking by a tenth each frame, steps that start at 20 add up to less than 200, so the
    // fling alone cannot pass -260. It does pass the middle at -160, hence the snap on to page 1.
    EXPECT_EQ(view->contentOffset().x, -320); // about -250 when it stopped
    EXPECT_EQ(recorder.count(Note::Stopped), 1);
    EXPECT_EQ(recorder.notes.back().kind, Note::Stopped);
}

TEST_F(ScrollViewPaging, AFingerThatCatchesTheSnapLetsItSettleAgain) {
    slowDrag(-100, 300);
    frames(3); // part way back to page 0
    float caught = view->contentOffset().x;
    ASSERT_LT(caught, 0);
    down({100, 240});
    frames(5);
    EXPECT_EQ(view->contentOffset().x, caught);
    up({100, 240});
    settle();
    EXPECT_EQ(view->contentOffset().x, 0);
    // The interrupted snap reports no rest; the one Stopped belongs to the snap that follows once
    // the finger lifts.
    EXPECT_EQ(recorder.count(Note::Stopped), 1);
    EXPECT_EQ(recorder.notes.back().kind, Note::Stopped);
}

TEST_F(ScrollViewPaging, AButtonInsideFiresOnATapButNotOnADrag) {
    struct Case {
        float moveX;
        bool fires;
        float restX;
    } cases[] = {{0, true, 0}, {-5, true, 0}, {-8, true, 0}, {-30, false, 0}, {-200, false, -320}};
    for (const auto& c : cases) {
        SetUp();
        int fired = 0;
        auto look = Node::create();
        look->setContentSize({60, 60});
        auto item = MenuItemSprite::create(look, nullptr, nullptr, [&](Ref*) { ++fired; });
        item->setPosition(100, 240);
        auto menu = Menu::createWithItem(item);
        view->addChild(menu);
        // What is added to the view lands in its container, so the menu scrolls with the content.
        ASSERT_EQ(menu->parent(), view->container());

        down({100, 240});
        EXPECT_TRUE(item->isSelected());
        move({100 + c.moveX / 2, 240});
        move({100 + c.moveX, 240});
        // Up to 8 units of travel the touch stays with the button; at 30 the view has taken it as
        // a drag and the button has lost its selection.
        EXPECT_EQ(item->isSelected(), c.fires) << c.moveX;
        frames(static_cast<int>(ScrollView::kVelocityFrames) + 1);
        up({100 + c.moveX, 240});
        settle();
        EXPECT_EQ(fired, c.fires ? 1 : 0) << c.moveX;
        EXPECT_EQ(view->contentOffset().x, c.restX) << c.moveX;
        EXPECT_EQ(recorder.count(Note::Dragging), c.fires ? 0 : 1) << c.moveX;
        // A tap is not a scroll: the view says nothing about it.
        if (c.fires) {
            EXPECT_TRUE(recorder.notes.empty()) << c.moveX;
        }
    }
}

TEST_F(ScrollViewPaging, AListenerMayRemoveTheScrollViewWhileItMoves) {
    // The scene is the only owner; removed on the last step, the view still
    // has its rest to decide on (run under asan).
    recorder.onScroll = [](ScrollView* v) {
        // The exact comparison picks out step 12, the last; dropping the scene's reference there
        // destroys the view inside its own callback.
        if (v->contentOffset().x == -320) v->removeFromParent();
    };
    view->setContentOffsetInDuration({-320, 0}, 0.2f);
    frames(20);
    EXPECT_EQ(recorder.count(Note::Scrolled), 12);
    EXPECT_EQ(recorder.count(Note::Stopped), 0);
    EXPECT_TRUE(scene_->children().empty());
}

TEST_F(ScrollViewPaging, MotionPausesOffStageAndStopsOnCleanup) {
    RefPtr<ScrollView> keep(view);
    view->setContentOffsetInDuration({-320, 0}, 0.2f);
    frames(6);
    view->removeFromParent(false);
    float paused = view->contentOffset().x;
    frames(20);
    EXPECT_EQ(view->contentOffset().x, paused);
    scene_->addChild(view);
    frames(20);
    // Six of the 12 steps ran before the pause; the other six run after the return, well within 20
    // frames.
    EXPECT_EQ(view->contentOffset().x, -320);
    EXPECT_EQ(recorder.count(Note::Stopped), 1);

    view->setContentOffsetInDuration({0, 0}, 0.2f);
    frames(6);
    view->removeFromParent(true);
    scene_->addChild(view);
    frames(20);
    // Cleanup discards the motion, so coming back on stage does not resume it, and the Stopped
    // count stays at the 1 from the first motion.
    EXPECT_FALSE(view->isMoving());
    EXPECT_EQ(recorder.count(Note::Stopped), 1);
}

} // namespace
