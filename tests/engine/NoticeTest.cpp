#include "engine/ui/Notice.h"

#include "EngineFixture.h"
#include "engine/director/Director.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class NoticeTest : public EngineFixture {
protected:
    bool shown() const {
        for (Node* n : scene_->children())
            if (n->name() == Notice::kName) return true;
        return false;
    }
    // The most opaque of the quads drawn this frame (only the note draws).
    int drawnAlpha() const {
        int most = 0;
        for (const DrawQuad& q : Director::instance().drawList().quads())
            most = std::max(most, static_cast<int>(q.color.a));
        return most;
    }
};

} // namespace

// Shown for its time, faded over the next, then gone; touches pass it by.
TEST_F(NoticeTest, ShowsFadesAndGoesWithoutTakingTouches) {
    bool heard = false;
    auto below = Node::create();
    auto listener = TouchListenerOneByOne::create();
    listener->onBegan = [&](const Touch&) { return heard = true; };
    below->addTouchListener(listener);
    scene_->addChild(below);
    scene_->addChild(Notice::create("已复制到剪贴板", {320, 480}), Notice::kZOrder);

    const int show = static_cast<int>(std::lround(Notice::kShowSeconds * 60));
    const int fade = static_cast<int>(std::lround(Notice::kFadeSeconds * 60));
    frames(1);
    const int whole = drawnAlpha();
    EXPECT_GT(whole, 150);
    down({160, 80}); // on the note's strip
    up({160, 80});
    EXPECT_TRUE(heard) << "the note kept a touch from the screen";
    frames(show - 4);
    EXPECT_TRUE(shown());
    EXPECT_EQ(drawnAlpha(), whole) << "still whole before the fade";
    frames(4 + fade / 2);
    EXPECT_LT(drawnAlpha(), whole * 3 / 4) << "fading";
    EXPECT_GT(drawnAlpha(), 0);
    frames(fade);
    EXPECT_FALSE(shown());
}
