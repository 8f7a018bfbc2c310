#include "FlingPlayer.h"
#include "ModelInput.h"
#include "SeededDraws.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

// The project builds Box2D with its step timers compiled out: they read the
// clock dozens of times a step for figures nobody reads. A build that brought
// them back would show in the world's profile, which then stops being zero.
TEST(StepTimer, TheProfileOfAPlayedWorldStaysZero) {
    SeededDraws::seed(5);
    PlayModel play(127, 3, false, &SeededDraws::next);
    ModelInput input(play);
    FlingPlayer player;
    player.reset(&play, 1, 1.0f / 60);
    play.begin();
    float stepped = 0;
    for (int frame = 0; frame < 60 * 30 && !play.isEnded(); ++frame) {
        player.frame(input, play);
        input.step();
        const b2Profile& p = play.world().GetProfile();
        stepped += p.step + p.collide + p.solve + p.solveInit + p.solveVelocity + p.solvePosition +
                   p.broadphase + p.solveTOI;
    }
    ASSERT_GT(player.flings(), 0) << "the world had bodies to step";
    EXPECT_EQ(stepped, 0.0f);
    EXPECT_EQ(play.world().GetProfile().step, 0.0f);
}
