#pragma once

// The rules of a play that hold without any node on screen: the calendar's
// pace, the baskets, where a chestnut can be picked, how a drag becomes a
// fling and where the flung body starts. The play model plays by them and
// the autoplay player plans by them, so both read this one copy.

#include "engine/base/Geometry.h"

#include <array>
#include <box2d/box2d.h>
#include <ctime>

/// Design units per metre of the physics world.
inline constexpr float PTM_RATIO = 57.0f;

/// The kind and growth of one chestnut, as the rules read it.
struct ChestnutKind {
    /// 0 popping in, 1 young, 2 ripe, 3 over-ripe.
    int stage = 0;
    bool dummy = false;
    bool rare = false;
    bool silver = false;
};

namespace PlayRules {

// --- the calendar -------------------------------------------------------------------

/// Frames (1/60 s) a game day lasts.
inline constexpr int kFramesPerDay = 31;
/// The quota of the first month of a play.
inline constexpr int kFirstQuota = 2000;
/// The quota of the month after one whose quota was `quota`: 2000 more, at most 23000.
int nextQuota(int quota);
/// The calendar day after `date`: exactly one day later on the local
/// calendar, in every time zone, with the record normalised.
std::tm nextGameDay(const std::tm& date);
/// Days of the month `date` lies in (Gregorian calendar).
int daysInMonth(const std::tm& date);
/// Frame steps before the one that ends the month of `date`, when the day
/// has run `dayFrames` frames: 0 when the next frame step ends the month.
int framesToMonthEnd(const std::tm& date, int dayFrames);

// --- the baskets ----------------------------------------------------------------------

/// A landed body is caught when its x (metres) lies strictly between these.
struct CatchWindow {
    float left, right;
};
/// One basket wall: a box of kWallHalfWidth x kWallHalfHeight metres whose
/// centre is at (x, kWallCentreY), turned by `angle` radians.
struct Wall {
    float x, angle;
};
inline constexpr float kWallHalfWidth = 0.01f;
inline constexpr float kWallHalfHeight = 0.9f;
inline constexpr float kWallCentreY = 0.95f;
/// A basket's catch window and its two walls, left one first.
struct Basket {
    CatchWindow window;
    std::array<Wall, 2> walls;
};
/// The large basket when `large`, else the normal one.
const Basket& basket(bool large);
/// Whether a body that landed at x metres is in the basket.
bool isCaught(const Basket& basket, float x);
/// A body below this height (metres) has landed and is judged.
inline bool hasLanded(b2Vec2 body) {
    return body.y < 0;
}
/// The frame step judges the chestnuts every this many frames.
inline constexpr int kFramesPerCheck = 2;
/// The ripening timer ticks every chestnut every this many frames (0.2 s).
inline constexpr int kFramesPerRipening = 12;
/// A new chestnut pops in for this many frames (0.3 s) before it is young.
inline constexpr int kPopInFrames = 18;
/// Chestnuts are put on the tree this many frames (0.5 s) apart.
inline constexpr int kFramesPerBirth = 30;

// --- picking and flinging ---------------------------------------------------------------

/// The size of a chestnut's picture (design units); it hangs from its top centre.
inline constexpr float kChestnutSize = 70;
/// Whether a chestnut of `kind` can be flung: ripe, over-ripe, or a fake at any stage.
bool canFling(const ChestnutKind& kind);
/// Whether `touch` lies in the box of a chestnut hanging at `hang`, edges included.
bool inHitBox(engine::Vec2 hang, engine::Vec2 touch);
/// The angle (degrees, 0 right, 90 up) a drag of (dx, dy) whole design
/// units gives; 0 for no drag at all.
double dragAngle(int dx, int dy);
/// The angle of a drag from `from` to `to`, each difference cut to whole units first.
double dragAngle(engine::Vec2 from, engine::Vec2 to);
/// The velocity (m/s) a fling at `angle` degrees gives: 10 m/s to the right
/// at 0, one less for every whole 9 degrees, 4 m/s upward unless the angle
/// points below the horizon.
b2Vec2 flingVelocity(double angle);

// --- the physics world ------------------------------------------------------------------

/// Gravity of the play's world (m/s², downward).
inline constexpr float kGravity = -23;
inline constexpr int kVelocityIterations = 8;
inline constexpr int kPositionIterations = 1;
/// A chestnut's body: a box of this half-size (metres) and matter.
inline constexpr float kBodyHalfSize = 0.5f;
inline constexpr float kBodyDensity = 1.0f;
inline constexpr float kBodyFriction = 0.1f;
inline constexpr float kBodyRestitution = 0.5f;
/// Where the body of a chestnut hanging at `hang` (design units) starts:
/// the middle of its picture, in metres.
b2Vec2 bodyStart(engine::Vec2 hang);
/// Gives a chestnut's body its box of the size and matter above.
void addBodyFixture(b2Body* body);

} // namespace PlayRules
