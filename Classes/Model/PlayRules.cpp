#include "Model/PlayRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace PlayRules {

namespace {

constexpr int kQuotaStep = 2000;
constexpr int kQuotaMax = 23000;

// The normal basket's walls lean outward at the top.
constexpr float kNormalWallLean = 0.041380282f;
constexpr Basket kNormalBasket{{2.0f, 4.0f},
                               {{{1.63f, kNormalWallLean}, {4.05f, -kNormalWallLean}}}};
constexpr Basket kLargeBasket{{1.68f, 4.32f}, {{{1.2f, 0}, {4.49f, 0}}}};

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

int nextQuota(int quota) {
    return std::min(quota + kQuotaStep, kQuotaMax);
}

int daysInMonth(const std::tm& date) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = date.tm_mon;
    if (month == 1 && isLeapYear(date.tm_year + 1900)) return 29;
    return kDays[month];
}

std::tm nextGameDay(const std::tm& date) {
    // One calendar day on, not 86 400 seconds on: where the clocks change,
    // a day lasts 23 or 25 hours, and a fixed number of seconds would land
    // on the same day again or jump over one. The day, month and year are
    // stepped here (some C libraries' mktime rolls a December day over
    // into January of the same year); mktime then settles the rest of the
    // record (weekday, day of the year, the daylight-saving flag and an
    // hour the clocks skipped) from the local calendar.
    std::tm next = date;
    if (next.tm_mday >= daysInMonth(next)) {
        next.tm_mday = 1;
        if (++next.tm_mon == 12) {
            next.tm_mon = 0;
            ++next.tm_year;
        }
    } else {
        ++next.tm_mday;
    }
    next.tm_isdst = -1;
    std::mktime(&next);
    return next;
}

int framesToMonthEnd(const std::tm& date, int dayFrames) {
    return (kFramesPerDay - 1 - dayFrames) + kFramesPerDay * (daysInMonth(date) - date.tm_mday);
}

const Basket& basket(bool large) {
    return large ? kLargeBasket : kNormalBasket;
}

bool isCaught(const Basket& basket, float x) {
    return x > basket.window.left && x < basket.window.right;
}

bool canFling(const ChestnutKind& kind) {
    return kind.dummy || kind.stage == 2 || kind.stage == 3;
}

bool inHitBox(engine::Vec2 hang, engine::Vec2 touch) {
    constexpr float half = kChestnutSize / 2;
    return touch.x >= hang.x - half && touch.x <= hang.x + half &&
           touch.y >= hang.y - kChestnutSize && touch.y <= hang.y;
}

double dragAngle(int dx, int dy) {
    return (dx == 0 && dy == 0) ? 0.0 : std::atan2(dy, dx) * 180.0 / std::numbers::pi;
}

double dragAngle(engine::Vec2 from, engine::Vec2 to) {
    return dragAngle(static_cast<int>(to.x - from.x), static_cast<int>(to.y - from.y));
}

b2Vec2 flingVelocity(double angle) {
    int degrees = std::abs(static_cast<int>(angle));
    return b2Vec2(static_cast<float>(10 - degrees / 9), angle >= 0 ? 4.0f : 0.0f);
}

b2Vec2 bodyStart(engine::Vec2 hang) {
    return b2Vec2(hang.x / PTM_RATIO, (hang.y - kChestnutSize / 2) / PTM_RATIO);
}

void addBodyFixture(b2Body* body) {
    b2PolygonShape box;
    box.SetAsBox(kBodyHalfSize, kBodyHalfSize);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = kBodyDensity;
    fixture.friction = kBodyFriction;
    fixture.restitution = kBodyRestitution;
    body->CreateFixture(&fixture);
}

} // namespace PlayRules
