/*
 * Checks FramePacer on invented clock times, without waiting: take() says how many frames to run
 * now, delayMs() how long to sleep until the next.
 */
#include "apps/kuri/FramePacer.h"

#include <gtest/gtest.h>

using kuri::FramePacer;

namespace {

constexpr engine::Ticks kSixtieth = engine::kTicksPerSecond / 60;

// Frames run when the loop wakes every `stepMs` for `totalMs`.
int framesOver(FramePacer& pacer, uint64_t fromMs, uint64_t totalMs, uint64_t stepMs) {
    int frames = 0;
    // The end time is left out, so back-to-back spans count no wake-up twice.
    for (uint64_t t = fromMs; t < fromMs + totalMs; t += stepMs)
        frames += pacer.take(t);
    return frames;
}

// Frames are counted from the start time, not from the last wake-up; otherwise waking every 17 ms
// would give about 3530 frames, not 3600.
TEST(FramePacer, KeepsSixtyFramesASecondWhateverTheWakeUpRate) {
    for (uint64_t stepMs : {1, 7, 16, 17, 33}) {
        FramePacer pacer(kSixtieth);
        pacer.start(1000);
        EXPECT_EQ(framesOver(pacer, 1000, 60000, stepMs), 3600)
            << "waking every " << stepMs << " ms";
    }
}

TEST(FramePacer, AStallRunsOnlyAFewCatchUpFramesThenPacingResumes) {
    FramePacer pacer(kSixtieth, 4);
    pacer.start(0);
    EXPECT_EQ(pacer.take(0), 1);
    EXPECT_EQ(pacer.take(2000), 4) << "two seconds behind";
    EXPECT_EQ(pacer.take(2001), 0) << "the rest of the backlog is dropped";
    EXPECT_EQ(framesOver(pacer, 2001, 1000, 1), 60);
}

// The delay is rounded up, 16.67 to 17, so that the loop does not wake just before the frame is
// due.
TEST(FramePacer, DelayReachesExactlyTheNextDueFrame) {
    FramePacer pacer(kSixtieth);
    pacer.start(0);
    ASSERT_EQ(pacer.take(0), 1);
    EXPECT_EQ(pacer.delayMs(0), 17u); // due at 16.67 ms
    EXPECT_EQ(pacer.take(16), 0);
    EXPECT_EQ(pacer.delayMs(16), 1u);
    EXPECT_EQ(pacer.take(17), 1);
    EXPECT_EQ(pacer.delayMs(40), 0u); // overdue
}

TEST(FramePacer, ANewIntervalTakesEffectForTheComingFrames) {
    FramePacer pacer(kSixtieth);
    pacer.start(0);
    pacer.setInterval(engine::kTicksPerSecond / 30);
    EXPECT_EQ(framesOver(pacer, 0, 1000, 1), 30);
    pacer.setInterval(0); // refused values count as the shortest step, never a hang
    // Many steps are due by now, so the catch-up limit of 4 decides.
    EXPECT_EQ(pacer.take(1001), 4);
}

} // namespace
