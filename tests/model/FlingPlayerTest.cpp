#include "FlingPlayer.h"

#include "ModelInput.h"
#include "SeededDraws.h"

#include <gtest/gtest.h>

namespace {

struct Tally : PlayListener {
    void onPlayEvent(const PlayEvent& event) override {
        switch (event.kind) {
        case PlayEvent::Kind::Caught:
            ++caught;
            break;
        case PlayEvent::Kind::Missed:
            ++missed;
            broken += event.comboBroken;
            break;
        case PlayEvent::Kind::MonthEnded:
            cleared += event.cleared;
            break;
        default:
            break;
        }
    }
    int caught = 0, missed = 0, broken = 0, cleared = 0;
};

} // namespace

// The player plays a bare play, with no screen and no director: the play's
// own rules are the oracle. Every throw it makes lands in the basket (its
// predictions are the play's physics), each month it is given reaches its
// quota, and the month after its limit is let go, which ends the play.
TEST(FlingPlayer, ClearsTheMonthsItIsGivenOfABarePlay) {
    struct Case {
        uint64_t seed;
        int month;
        bool large;
        int months;
    } cases[] = {{1, 3, false, 3}, {2, 11, true, 4}, {3, 1, false, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << " month " << c.month);
        SeededDraws::seed(c.seed);
        PlayModel play(127, c.month, c.large, &SeededDraws::next);
        Tally tally;
        play.setListener(&tally);
        ModelInput input(play);
        FlingPlayer player;
        player.reset(&play, c.months, 1.0f / 60);
        play.begin();
        for (int frame = 0; frame < 60 * 60 * 12 && !play.isEnded(); ++frame) {
            player.frame(input, play);
            input.step();
        }
        EXPECT_TRUE(play.isEnded());
        EXPECT_EQ(tally.cleared, c.months);
        // Fakes are thrown away on purpose; everything else lands in the basket.
        EXPECT_EQ(tally.broken, 0) << "every throw was predicted right";
        EXPECT_EQ(tally.caught + tally.missed, player.flings());
        int quotas = 0;
        for (int m = 0, quota = PlayRules::kFirstQuota; m < c.months; ++m) {
            quotas += quota;
            quota = PlayRules::nextQuota(quota);
        }
        EXPECT_GE(play.tally().total.price, quotas);
    }
}
