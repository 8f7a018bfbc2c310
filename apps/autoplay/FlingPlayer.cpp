#include "FlingPlayer.h"

#include "Model/MonthResultData.h"
#include "Model/PlayRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using engine::Vec2;
using engine::headless::AutoplayInput;

namespace {

// How far inside the window a landing must be to count as safe.
constexpr float kWindowMargin = 0.1f;
// How far outside the window a fake thrown away must land.
constexpr float kAwayMargin = 0.5f;
// The gap kept between two chestnuts in the air.
constexpr float kFlightGap = 0.1f;
// A body this far from its predicted place has met something.
constexpr float kDrift = 1e-4f;
// Frames from the touch on a chestnut to the lift that throws it.
constexpr int kDownToUp = 2;
// Points of the design screen a drag may end on (inside, with a margin).
constexpr float kScreenWidth = 320, kScreenHeight = 480, kScreenMargin = 2;

// An integer drag near `length` in direction `degrees` whose angle gives
// `velocity`; (0, 0) when none is near.
Vec2 dragFor(double degrees, float length, b2Vec2 velocity) {
    double rad = degrees * std::numbers::pi / 180.0;
    int cx = static_cast<int>(std::lround(length * std::cos(rad)));
    int cy = static_cast<int>(std::lround(length * std::sin(rad)));
    Vec2 best;
    double bestError = 1e9;
    for (int dy = cy - 2; dy <= cy + 2; ++dy)
        for (int dx = cx - 2; dx <= cx + 2; ++dx) {
            if (dx == 0 && dy == 0) continue;
            double angle = PlayRules::dragAngle(dx, dy);
            b2Vec2 v = PlayRules::flingVelocity(angle);
            if (v.x != velocity.x || v.y != velocity.y) continue;
            double error = std::abs(angle - degrees);
            if (error < bestError) {
                bestError = error;
                best = Vec2(static_cast<float>(dx), static_cast<float>(dy));
            }
        }
    return best;
}

// Money a chestnut brings when caught, before any combo bonus.
int valueOf(const PlayChestnut& kuri) {
    return kuri.kind.dummy ? 0 : kuri.value;
}

// Where a flight is first judged: the first chestnut check at or after the
// frame it starts in that sees the body below the ground. Checks come every
// second frame from `firstCheck`; `lag` is 1 when the physics step of a frame
// runs before its chestnut check, 0 when after.
struct Landing {
    bool found = false;
    int64_t frame = 0;
    float x = 0;
    // False when a place within `error` of the ground line leaves it open.
    bool sure = true;
};
// The first of states `from`, `from` + 2, ... that judges the flight: below
// the ground line, or (`error` > 0) within `error` of it, which leaves the
// landing open (`sure` false); step -1 when the states run out first.
FlingPlayer::Scan scanFrom(const std::vector<FlightState>& states, int64_t from, float error) {
    for (int64_t j = from;; j += 2) {
        if (j >= static_cast<int64_t>(states.size())) return {-1, true};
        const FlightState& s = states[static_cast<size_t>(j)];
        if (error > 0 && std::abs(s.position.y) <= error) return {j, false};
        if (PlayRules::hasLanded(s.position)) return {j, true};
    }
}
// `memo`, when given, holds the scans already made of these states with
// this `error`, one for each of the first steps a scan may start from.
Landing landingOf(const std::vector<FlightState>& states, int64_t origin, int64_t firstCheck,
                  int lag, float error = 0, FlingPlayer::Scan* memo = nullptr) {
    int64_t check = firstCheck;
    while (check < origin)
        check += 2;
    const int64_t from = check - origin + lag;
    FlingPlayer::Scan scan;
    if (memo && from < static_cast<int64_t>(FlingPlayer::kScanStarts)) {
        FlingPlayer::Scan& kept = memo[from];
        if (kept.step == FlingPlayer::Scan::kUnscanned) kept = scanFrom(states, from, error);
        scan = kept;
    } else {
        scan = scanFrom(states, from, error);
    }
    if (!scan.sure) return {false, 0, 0, false};
    if (scan.step < 0) return {};
    return {true, origin + scan.step - lag, states[static_cast<size_t>(scan.step)].position.x};
}
Landing landingOf(const Flight& flight, int64_t origin, int64_t firstCheck, int lag,
                  FlingPlayer::Scan* memo = nullptr) {
    return landingOf(flight.states, origin, firstCheck, lag, 0, memo);
}

bool isPickable(const PlayChestnut& kuri) {
    return kuri.hanging && PlayRules::canFling(kuri.kind);
}

bool onScreen(Vec2 p) {
    return p.x >= kScreenMargin && p.x <= kScreenWidth - kScreenMargin && p.y >= kScreenMargin &&
           p.y <= kScreenHeight - kScreenMargin;
}

} // namespace

const std::vector<FlingPlayer::Option>& FlingPlayer::options() {
    // Every velocity a fling can give: upward ones from 10 m/s to the right
    // down to 10 m/s to the left, then flat ones from 10 to 9 m/s left. Each
    // is made by a drag in the middle of its range of angles.
    static const std::vector<Option> table = [] {
        std::vector<Option> out;
        auto add = [&out](double degrees) {
            Option o;
            o.velocity = PlayRules::flingVelocity(degrees);
            const float lengths[3] = {40, 26, 14};
            for (size_t i = 0; i < 3; ++i)
                o.drags[i] = dragFor(degrees, lengths[i], o.velocity);
            out.push_back(o);
        };
        for (int k = 0; k < 20; ++k)
            add(9.0 * k + 4.5);
        add(180.0);
        for (int k = 0; k < 20; ++k)
            add(-(9.0 * k + 4.5));
        return out;
    }();
    return table;
}

void FlingPlayer::reset(const PlayView* play, int monthLimit, float step) {
    planner_.clear();
    choices_.clear();
    tracked_.clear();
    gesture_.clear();
    gestureNext_ = 0;
    throwing_ = -1;
    monthLimit_ = monthLimit;
    monthsBegun_ = 0;
    monthSeen_ = 0;
    if (play && play->isInPlay()) {
        const PlayRules::Basket& basket = PlayRules::basket(play->usesLargeBasket());
        planner_.useBasket(basket);
        planner_.setStep(step);
        left_ = basket.window.left;
        right_ = basket.window.right;
    }
}

void FlingPlayer::dropGesture() {
    gesture_.clear();
    gestureNext_ = 0;
}

void FlingPlayer::frame(AutoplayInput& driver, const PlayView& view) {
    const PlayView* play = &view;
    const int64_t now = driver.frame();
    // Autoplay was off for a while: whatever gesture it left is stale.
    if (now != lastFrame_ + 1) dropGesture();
    lastFrame_ = now;
    trackFlights(*play, now);
    if (continueGesture(driver, *play)) return;
    if (pressHowto(driver, *play)) return;

    // Play only while a month runs: days passing, no popup, not ended.
    if (!play->isMonthRunning()) return;
    if (play->month() != monthSeen_) {
        monthSeen_ = play->month();
        ++monthsBegun_;
    }
    // The play has lasted as long as this player meant it to: it lets the
    // month go by, and the play ends.
    if (monthLimit_ > 0 && monthsBegun_ > monthLimit_) return;

    // Enough money (landed or on its way) for this month: hold the rest.
    int money = play->monthMoney();
    for (const Tracked& t : tracked_)
        if (t.kuri < play->chestnutCount() && play->chestnut(t.kuri).flung) money += t.value;
    if (money >= play->quota()) return;

    Pick pick = choose(*play, now);
    if (pick.index < 0) return;
    Vec2 middle((pick.down.x + pick.up.x) / 2, (pick.down.y + pick.up.y) / 2);
    middle = Vec2(std::floor(middle.x), std::floor(middle.y));
    gesture_ = {
        {Touch::Phase::Down, pick.down}, {Touch::Phase::Move, middle}, {Touch::Phase::Up, pick.up}};
    gestureNext_ = 0;
    throwing_ = pick.index;
    current_ = pick;
    continueGesture(driver, *play);
}

bool FlingPlayer::continueGesture(AutoplayInput& driver, const PlayView& play) {
    if (gestureNext_ >= gesture_.size()) return false;
    const Touch t = gesture_[gestureNext_];
    bool sent = false;
    switch (t.phase) {
    case Touch::Phase::Down:
        sent = driver.touchDown(t.point);
        break;
    case Touch::Phase::Move:
        sent = driver.touchMove(t.point);
        break;
    case Touch::Phase::Up:
        sent = driver.touchUp(t.point);
        break;
    }
    // The frame already has a touch (from the script): try again next frame.
    if (!sent) return true;
    ++gestureNext_;
    if (t.phase != Touch::Phase::Up) return true;

    gesture_.clear();
    gestureNext_ = 0;
    const int throwing = throwing_;
    throwing_ = -1;
    if (throwing < 0 || current_.index != throwing) return true;
    const size_t index = static_cast<size_t>(throwing);
    if (index >= play.chestnutCount()) return true;
    const PlayChestnut kuri = play.chestnut(index);
    if (!isPickable(kuri)) return true;
    // The lift reaches the game in this frame: the flight starts here.
    Tracked tracked;
    tracked.kuri = index;
    tracked.origin = driver.frame();
    tracked.value = valueOf(kuri);
    tracked.lastCheck = current_.lastCheck + (tracked.origin - current_.origin);
    tracked.flight =
        flightOf(choicesFor(index, current_.start), static_cast<size_t>(current_.option));
    std::erase_if(tracked_, [index](const Tracked& o) { return o.kuri == index; });
    tracked_.push_back(std::move(tracked));
    current_ = {};
    ++flings_;
    return true;
}

void FlingPlayer::trackFlights(const PlayView& play, int64_t now) {
    const int64_t firstCheck = now + play.framesToNextCheck();
    auto lastCheckOf = [&](const Flight& flight, int64_t origin) {
        Landing a = landingOf(flight, origin, firstCheck, 0);
        Landing b = landingOf(flight, origin, firstCheck, 1);
        int64_t end = origin + static_cast<int64_t>(flight.states.size());
        return std::max(a.found ? a.frame : end, b.found ? b.frame : end);
    };
    auto predict = [&](Tracked& t, const PlayBody& body) {
        t.flight = planner_.resume({body.position, body.angle}, body.velocity, body.spin);
        t.origin = now;
        t.lastCheck = lastCheckOf(t.flight, now);
    };
    auto repredict = [&](Tracked& t, const PlayBody& body) {
        predict(t, body);
        ++repredictions_;
    };

    std::erase_if(tracked_, [&](Tracked& t) {
        if (t.kuri >= play.chestnutCount()) return true;
        if (now <= t.origin) return false; // the lift has not reached the game yet
        const PlayChestnut kuri = play.chestnut(t.kuri);
        // Landed and regrown, or never thrown (the lift came too late).
        if (kuri.hanging || !kuri.body) return true;
        const PlayBody& body = *kuri.body;
        if (!t.body) t.body = body.id;
        if (t.body != body.id) return true;
        size_t j = static_cast<size_t>(now - t.origin);
        if (j >= t.flight.states.size()) {
            // Past the end of every flight: a new prediction would end at
            // once, and no throw can meet the body any more.
            if (!exhaustive_ && FlingPlanner::isPast({body.position, body.angle})) return false;
            repredict(t, body);
            return false;
        }
        const FlightState& expected = t.flight.states[j];
        if (b2Distance(expected.position, body.position) > kDrift ||
            std::abs(expected.angle - body.angle) > kDrift)
            repredict(t, body);
        return false;
    });

    // Bodies in the air that this player did not throw (a script's flings,
    // the chestnuts dropped at the end) are followed too, but never counted.
    for (size_t i = 0; i < play.chestnutCount(); ++i) {
        const PlayChestnut kuri = play.chestnut(i);
        if (kuri.hanging || !kuri.body) continue;
        bool known = std::any_of(tracked_.begin(), tracked_.end(),
                                 [i](const Tracked& t) { return t.kuri == i; });
        if (known) continue;
        Tracked t;
        t.kuri = i;
        t.body = kuri.body->id;
        predict(t, *kuri.body);
        tracked_.push_back(std::move(t));
    }
}

FlingPlayer::Choices& FlingPlayer::choicesFor(size_t index, b2Vec2 start) {
    if (choices_.size() <= index) choices_.resize(index + 1);
    Choices& c = choices_[index];
    if (c.estimates.empty() || c.start.x != start.x || c.start.y != start.y) {
        c.start = start;
        c.estimates.clear();
        for (const Option& o : options())
            c.estimates.push_back(planner_.estimate(start, o.velocity));
        c.flights.assign(options().size(), Flight{});
        c.scans.assign(options().size(), {});
        c.aloft.clear();
        // While it is surely above the ground line a fling has not been
        // judged, so apartFromOthers looks at every one of these frames.
        for (const FlightEstimate& e : c.estimates) {
            size_t aloft = 0;
            while (aloft < e.exact && e.states[aloft].position.y > FlightEstimate::kError)
                ++aloft;
            c.aloft.push_back(aloft);
        }
        // Off the middle where the estimate first comes below the ground line.
        const float centre = (left_ + right_) / 2;
        std::vector<float> off;
        for (const FlightEstimate& e : c.estimates) {
            auto landed = std::find_if(e.states.begin(), e.states.end(), [](const FlightState& s) {
                return PlayRules::hasLanded(s.position);
            });
            off.push_back(landed == e.states.end() ? std::numeric_limits<float>::infinity()
                                                   : std::abs(landed->position.x - centre));
        }
        // Clear throws first, those that may touch a wall next, those that
        // surely do last: a clean best rules out every throw that touches.
        auto rank = [&c](size_t o) {
            const FlightEstimate& e = c.estimates[o];
            return e.clear ? 0 : e.hits ? 2 : 1;
        };
        c.order.resize(off.size());
        for (size_t o = 0; o < off.size(); ++o)
            c.order[o] = o;
        c.awayOrder = c.order;
        std::stable_sort(c.order.begin(), c.order.end(), [&](size_t a, size_t b) {
            return rank(a) != rank(b) ? rank(a) < rank(b) : off[a] < off[b];
        });
        // Those that never come down (infinitely off) last here too.
        auto far = [&off](size_t o) { return std::isinf(off[o]) ? -1.0f : off[o]; };
        std::stable_sort(c.awayOrder.begin(), c.awayOrder.end(), [&](size_t a, size_t b) {
            return rank(a) != rank(b) ? rank(a) < rank(b) : far(a) > far(b);
        });
    }
    return c;
}

const Flight& FlingPlayer::flightOf(Choices& choices, size_t option) {
    Flight& flight = choices.flights[option];
    if (!flight.states.empty()) return flight;
    // The part of a flight free of the walls is its estimate (but the
    // exhaustive player simulates every flight whole, to show that this
    // changes nothing).
    const FlightEstimate& estimate = choices.estimates[option];
    const b2Vec2 velocity = options()[option].velocity;
    if (exhaustive_)
        flight = planner_.fling(choices.start, velocity);
    else
        flight = planner_.fling(estimate, choices.start, velocity);
    if (exhaustive_ || !estimate.free) ++simulated_;
    return flight;
}

bool FlingPlayer::touchPoint(const PlayView& play, size_t index, Vec2& point) const {
    // Offsets from the middle of the hit box, nearest first.
    static const std::vector<Vec2> offsets = [] {
        std::vector<Vec2> out;
        for (int dy = -30; dy <= 30; dy += 5)
            for (int dx = -30; dx <= 30; dx += 5)
                out.emplace_back(static_cast<float>(dx), static_cast<float>(dy));
        std::stable_sort(out.begin(), out.end(), [](Vec2 a, Vec2 b) {
            return a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y;
        });
        return out;
    }();
    const Vec2 at = play.chestnut(index).hang;
    Vec2 middle(std::floor(at.x), std::floor(at.y - PlayRules::kChestnutSize / 2));
    for (Vec2 offset : offsets) {
        Vec2 p = middle + offset;
        // Well inside the box, so that no rounding puts it on an edge.
        if (!PlayRules::inHitBox(at, p + Vec2(1, 1)) || !PlayRules::inHitBox(at, p - Vec2(1, 1)))
            continue;
        // The play screen selects the first pickable chestnut under the touch.
        bool covered = false;
        for (size_t j = 0; j < index && !covered; ++j) {
            const PlayChestnut other = play.chestnut(j);
            covered = isPickable(other) && PlayRules::inHitBox(other.hang, p);
        }
        if (!covered) {
            point = p;
            return true;
        }
    }
    return false;
}

bool FlingPlayer::apartFromOthers(const Flight& flight, int64_t origin, int64_t lastCheck) const {
    const FlightPath path{flight.states, flight.sweep, origin, flight.states.size()};
    for (const Tracked& t : tracked_) {
        const FlightPath other{t.flight.states, t.flight.sweep, t.origin, t.flight.states.size()};
        if (!FlingPlanner::keepApart(path, other, std::max(origin, t.origin),
                                     std::min(lastCheck, t.lastCheck) + 1, kFlightGap))
            return false;
    }
    return true;
}

bool FlingPlayer::surelyMeetsOthers(const FlightEstimate& estimate, size_t aloft,
                                    int64_t origin) const {
    const float error = FlightEstimate::kError;
    const FlightPath path{estimate.states, estimate.sweep, origin, aloft};
    for (const Tracked& t : tracked_) {
        const FlightPath other{t.flight.states, t.flight.sweep, t.origin, t.flight.states.size()};
        if (!FlingPlanner::keepApart(path, other, std::max(origin, t.origin), t.lastCheck + 1,
                                     kFlightGap - error))
            return true;
    }
    return false;
}

FlingPlayer::Pick FlingPlayer::choose(const PlayView& play, int64_t now) {
    Pick best;
    // The calendar: the frame whose day step ends the month. A chestnut
    // judged in that frame or later does not count for this month.
    const int64_t monthEnd = now + play.framesToMonthEnd();
    const int64_t firstCheck = now + play.framesToNextCheck();
    const int64_t origin = now + kDownToUp;
    if (origin >= monthEnd) return best;
    const float centre = (left_ + right_) / 2;

    auto better = [](const Pick& a, const Pick& b) {
        if (b.index < 0) return true;
        if (a.value != b.value) return a.value > b.value;
        if (a.urgency != b.urgency) return a.urgency < b.urgency;
        if (a.clean != b.clean) return a.clean;
        return a.offCentre < b.offCentre;
    };

    const auto& table = options();
    for (size_t i = 0; i < play.chestnutCount(); ++i) {
        const PlayChestnut kuri = play.chestnut(i);
        if (!isPickable(kuri)) continue;
        // A fake is thrown away, out of the basket: left hanging it blocks
        // its spot for the rest of the play.
        const bool away = kuri.kind.dummy;
        Vec2 down;
        if (!touchPoint(play, i, down)) continue;
        const int value = valueOf(kuri);
        // A ripe chestnut about to turn over-ripe goes first.
        const int urgency = kuri.kind.stage == 2 ? kuri.ticksLeftInStage : 1000;
        if (best.index >= 0 &&
            (value < best.value || (value == best.value && urgency > best.urgency)))
            continue;
        const b2Vec2 start = PlayRules::bodyStart(kuri.hang);
        Choices& choices = choicesFor(i, start);
        // True when the estimate alone shows that the throw cannot be the
        // pick, so that it need not be simulated: by where and when it lands,
        // or by a flight in the air it would surely meet.
        auto landsWrong = [&](const FlightEstimate& e, Scan* memo) {
            // The best so far is surely better than a throw that is `clean`
            // and at least `offCentre` off.
            auto beaten = [&](bool clean, float offCentre) {
                if (best.index < 0) return false;
                if (best.value != value) return best.value > value;
                if (best.urgency != urgency) return best.urgency < urgency;
                if (best.clean != clean) return best.clean;
                return best.offCentre < offCentre;
            };
            // A throw that touches a wall is not clean, whatever its landing.
            const bool beatenTouching = beaten(false, -std::numeric_limits<float>::infinity());
            if (e.hits) return beatenTouching;
            // Otherwise, unless it touches one, it lands as the estimate does.
            if (!e.complete || (!e.clear && !beatenTouching)) return false;
            const float error = FlightEstimate::kError;
            Landing early = landingOf(e.states, origin, firstCheck, 1, error, memo);
            Landing late = landingOf(e.states, origin, firstCheck, 0, error, memo);
            if (!early.sure || !late.sure || !early.found || !late.found) return false;
            // Surely not where it has to land (see `safe` below), or too late.
            auto unsafe = [&](float x) {
                return away ? x >= left_ - kAwayMargin + error && x <= right_ + kAwayMargin - error
                            : x <= left_ + kWindowMargin - error ||
                                  x >= right_ - kWindowMargin + error;
            };
            if (unsafe(early.x) || unsafe(late.x)) return true;
            if (!away && std::max(early.frame, late.frame) >= monthEnd) return true;
            const float offEarly = std::abs(early.x - centre), offLate = std::abs(late.x - centre);
            return beaten(
                true, (away ? -std::min(offEarly, offLate) : std::max(offEarly, offLate)) - error);
        };
        for (size_t k = 0; k < table.size(); ++k) {
            const size_t o = exhaustive_ ? k : (away ? choices.awayOrder : choices.order)[k];
            Vec2 up;
            bool reachable = false;
            for (Vec2 drag : table[o].drags) {
                if (drag.x == 0 && drag.y == 0) continue;
                up = down + drag;
                if (onScreen(up)) {
                    reachable = true;
                    break;
                }
            }
            if (!reachable) continue;
            if (!exhaustive_ && choices.flights[o].states.empty() &&
                (landsWrong(choices.estimates[o], choices.scans[o].data()) ||
                 surelyMeetsOthers(choices.estimates[o], choices.aloft[o], origin)))
                continue;
            const Flight& flight = flightOf(choices, o);
            Scan* flightMemo = choices.scans[o].data() + kScanStarts;
            Landing early = landingOf(flight, origin, firstCheck, 1, flightMemo);
            Landing late = landingOf(flight, origin, firstCheck, 0, flightMemo);
            if (!early.found || !late.found) continue;
            auto safe = [&](float x) {
                return away ? x < left_ - kAwayMargin || x > right_ + kAwayMargin
                            : x > left_ + kWindowMargin && x < right_ - kWindowMargin;
            };
            if (!safe(early.x) || !safe(late.x)) continue;
            int64_t last = std::max(early.frame, late.frame);
            // A fake may land when it likes; a catch counts only in its month.
            if (!away && last >= monthEnd) continue;
            Pick p;
            p.index = static_cast<int>(i);
            p.option = static_cast<int>(o);
            p.down = down;
            p.up = up;
            p.value = value;
            p.urgency = urgency;
            p.clean = !flight.touchedWall;
            p.offCentre = away ? -std::min(std::abs(early.x - centre), std::abs(late.x - centre))
                               : std::max(std::abs(early.x - centre), std::abs(late.x - centre));
            p.origin = origin;
            p.lastCheck = last;
            p.start = start;
            // Of two equal throws of one chestnut the one earlier in the
            // table is taken, in whatever order they were judged.
            const bool earlierTwin =
                p.index == best.index && p.option < best.option && !better(best, p);
            if (!better(p, best) && !earlierTwin) continue;
            if (!apartFromOthers(flight, origin, last)) continue;
            best = p;
        }
    }
    return best;
}

bool FlingPlayer::pressHowto(AutoplayInput& driver, const PlayView& play) {
    std::optional<Vec2> ok = play.howtoButton();
    if (!ok) return false;
    Vec2 centre(std::round(ok->x), std::round(ok->y));
    gesture_ = {{Touch::Phase::Down, centre}, {Touch::Phase::Up, centre}};
    gestureNext_ = 0;
    throwing_ = -1;
    current_ = {};
    return continueGesture(driver, play);
}
