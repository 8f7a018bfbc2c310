/*
 * Takes the title's start buttons through their phases, from drawn through landing and stamping to
 * ready and starting, and checks what each phase accepts. A helper replays the calls in order up
 * to a wanted phase, so a test can begin there. Calls out of turn must change nothing:
 * beginLanding() and beginStart() then return false, and an early stamped() is ignored.
 */
#include "View/Top/StartButtons.h"

#include <gtest/gtest.h>
#include <string>

using Phase = StartButtons::Phase;
using Basket = StartButtons::Basket;

namespace {

// A display taken to `phase` the way the title screen drives it.
StartButtons at(Phase phase) {
    StartButtons b;
    b.drawn();
    if (phase == Phase::Built) return b;
    b.beginLanding();
    b.dropped();
    if (phase == Phase::Landing) return b;
    // hopEnded() returns true while another hop is to follow, so the empty body plays the landing
    // out before landed() is called.
    while (b.hopEnded()) {
    }
    b.landed();
    if (phase == Phase::Stamping) return b;
    b.stamped();
    if (phase == Phase::Ready) return b;
    b.beginStart(Basket::Normal);
    return b;
}

const char* name(Phase p) {
    switch (p) {
    case Phase::Built:
        return "built";
    case Phase::Landing:
        return "landing";
    case Phase::Stamping:
        return "stamping";
    case Phase::Ready:
        return "ready";
    case Phase::Starting:
        return "starting";
    }
    return "?";
}

} // namespace

TEST(StartButtons, LandingHopsFourTimesThenClearsBothFlags) {
    StartButtons b;
    b.drawn();
    EXPECT_TRUE(b.animates(Basket::Normal));
    EXPECT_TRUE(b.animates(Basket::Large));
    ASSERT_TRUE(b.beginLanding());
    b.dropped();
    // Starts at 1 because the hop whose end returns false has been made too, yet adds nothing in
    // the loop.
    int hops = 1;
    while (b.hopEnded())
        ++hops;
    EXPECT_EQ(hops, StartButtons::kSteps);
    EXPECT_EQ(b.bounceCount(), 4);
    // The last hop still moves both buttons: the flags clear only when told.
    EXPECT_TRUE(b.animates(Basket::Normal) && b.animates(Basket::Large));
    b.landed();
    EXPECT_FALSE(b.animates(Basket::Normal) || b.animates(Basket::Large));
    EXPECT_EQ(b.phase(), Phase::Stamping);
    b.stamped();
    EXPECT_EQ(b.phase(), Phase::Ready);
}

TEST(StartButtons, OnlyTheFirstAppearanceLands) {
    // A title shown again (the app list has closed), in every phase.
    for (Phase p : {Phase::Landing, Phase::Stamping, Phase::Ready, Phase::Starting}) {
        StartButtons b = at(p);
        EXPECT_FALSE(b.beginLanding()) << name(p);
        EXPECT_EQ(b.phase(), p) << name(p);
    }
    EXPECT_TRUE(at(Phase::Built).beginLanding());
}

TEST(StartButtons, AStartPressCountsOnlyWhenReadyAndOnlyOnce) {
    for (Phase p : {Phase::Built, Phase::Landing, Phase::Stamping, Phase::Ready, Phase::Starting}) {
        for (Basket basket : {Basket::Normal, Basket::Large}) {
            StartButtons b = at(p);
            bool started = b.beginStart(basket);
            EXPECT_EQ(started, p == Phase::Ready) << name(p);
            // A press in Starting is refused, but the start already under way keeps isStarting()
            // true.
            EXPECT_EQ(b.isStarting(), p == Phase::Ready || p == Phase::Starting) << name(p);
        }
    }
    // After a start with one button, neither button starts again.
    StartButtons b = at(Phase::Ready);
    ASSERT_TRUE(b.beginStart(Basket::Large));
    EXPECT_FALSE(b.beginStart(Basket::Large));
    EXPECT_FALSE(b.beginStart(Basket::Normal));
}

// landed() has cleared both flags before the display is Ready, so the one found set here comes
// from beginStart().
TEST(StartButtons, TheStartMovesOnlyThePressedButton) {
    for (Basket pressed : {Basket::Normal, Basket::Large}) {
        StartButtons b = at(Phase::Ready);
        ASSERT_TRUE(b.beginStart(pressed));
        Basket other = pressed == Basket::Normal ? Basket::Large : Basket::Normal;
        EXPECT_TRUE(b.animates(pressed));
        EXPECT_FALSE(b.animates(other));
    }
}

TEST(StartButtons, AStampBeforeTheLandingEndsChangesNothing) {
    // The helper stops after dropped(), with the hops still to come, so the phase is held by the
    // landing itself.
    StartButtons b = at(Phase::Landing);
    b.stamped();
    EXPECT_EQ(b.phase(), Phase::Landing);
    EXPECT_FALSE(b.beginStart(Basket::Normal));
}
