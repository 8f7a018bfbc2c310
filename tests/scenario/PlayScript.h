#pragma once

// Helpers of the play scenarios: what a trace says about a play, where the
// chestnuts hang in a tree dump, and drags aimed with the flight predictor.

#include "FlingPlanner.h"
#include "Model/PlayRules.h"
#include "SimRun.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace play {

using nlohmann::json;

// The play's clocks, in frames of 1/60 s.
/// From the second build stage to the first chestnut: 1.0 + 0.8 + 0.4 + 1.6 + 0.4 s.
inline constexpr int64_t kOpeningFrames = 252;
inline constexpr int64_t kFramesPerDay = 31;
/// The calendar stands still while the old man announces a cleared month:
/// 0.3 + 0.4 + 1.2 + 0.4 s.
inline constexpr int64_t kMonthClearFrames = 138;
/// From a failed month end to the hand-over: 0.7 + 0.5 + 0.3 + 1.5 + 1.0 s.
inline constexpr int64_t kEndingFrames = 240;

/// The frame in which the first month of a play (no how-to panel) ends: a
/// game day lasts 31 frames from the first chestnut on.
inline int64_t firstMonthEnd(int days) {
    return kOpeningFrames + kFramesPerDay * days;
}

/// Days of a month of the Gregorian calendar.
inline int daysOf(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

/// A settings store in which the how-to panel has already been seen, so a
/// play opens straight away: a fresh copy for each call, since one game at
/// a time runs on a store and runs go in parallel. The first is made once
/// per test program; all are removed at exit.
inline std::string seenHowtoStore() {
    struct Stores {
        std::filesystem::path dir;
        std::string first;
        std::atomic<int> copies{0};
        Stores() {
            dir = std::filesystem::temp_directory_path() /
                  ("kuri-play-stores-" + std::to_string(::getpid()));
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            first = (dir / "seen.sqlite").string();
            SimRun::run("frames 1\n", {"--start", "FallLayer", "--store", first});
        }
        ~Stores() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    };
    static Stores stores;
    std::string copy =
        (stores.dir / ("copy-" + std::to_string(stores.copies++) + ".sqlite")).string();
    std::filesystem::copy_file(stores.first, copy);
    return copy;
}

/// kuri-sim options for a play on the play screen started on `date` with
/// `seed`, the how-to panel already seen.
inline std::vector<std::string> playOptions(const std::string& date, int seed) {
    return {"--start", "FallLayer",          "--date",  date,
            "--seed",  std::to_string(seed), "--store", seenHowtoStore()};
}

/// Script lines that advance `n` frames (none for 0). Trace frames count
/// from 1: after `frames n` from the start the last frame run is frame n,
/// and a tree then shows the state at its end.
inline std::string frames(int64_t n) {
    return n > 0 ? "frames " + std::to_string(n) + "\n" : std::string();
}

// --- the trace ---------------------------------------------------------------------

/// Frames of every play of the sound "sound_play/<id>.mp3".
inline std::vector<int64_t> soundFrames(const SimRun& r, int id) {
    return r.framesOf("sound", "file", "sound_play/" + std::to_string(id) + ".mp3");
}

/// Frames of every log line equal to `text`.
inline std::vector<int64_t> logFrames(const SimRun& r, const std::string& text) {
    return r.framesOf("log", "text", text);
}

/// Frames of every fling (one of its three sounds).
inline std::vector<int64_t> flingFrames(const SimRun& r) {
    std::vector<int64_t> out;
    for (const auto& e : r.of("sound")) {
        const std::string f = e["file"];
        if (f == "sound_play/17.mp3" || f == "sound_play/18.mp3" || f == "sound_play/19.mp3")
            out.push_back(e["f"].get<int64_t>());
    }
    return out;
}

/// One chestnut caught, as the trace tells it: the sounds of its frame
/// before its "price:" line.
struct Catch {
    int64_t frame = 0;
    int total = 0;  // the play's money after it
    int points = 0; // what it added
    int band = -1;  // its combo sound 7 to 12, -1 for none
    bool dummy = false, overRipe = false, rare = false;
};

/// Every catch of the run, in order; `points` restarts with each play.
inline std::vector<Catch> catches(const SimRun& r) {
    std::vector<Catch> out;
    Catch pending;
    int64_t frame = -1;
    int total = 0;
    for (const auto& e : r.events) {
        const std::string ev = e.value("ev", "");
        int64_t f = e.value("f", int64_t{-1});
        if (f != frame) {
            frame = f;
            pending = {};
        }
        if (ev == "scene" && e["name"] == "FallLayer") total = 0;
        if (ev == "sound") {
            const std::string file = e["file"];
            if (file.rfind("sound_play/", 0) != 0) continue;
            int id = std::atoi(file.c_str() + 11);
            if (id >= 7 && id <= 12) pending.band = id;
            if (id == 4) pending.dummy = true;
            if (id == 5) pending.overRipe = true;
            if (id == 6) pending.rare = true;
        } else if (ev == "log") {
            const std::string text = e["text"];
            if (text.rfind("price: ", 0) != 0) continue;
            pending.frame = f;
            pending.total = std::atoi(text.c_str() + 7);
            pending.points = pending.total - total;
            total = pending.total;
            out.push_back(pending);
            pending = {};
        }
    }
    return out;
}

/// A month end: cleared (the old man comes up with sound 3) or failed (doEnd).
struct MonthEnd {
    int64_t frame = 0;
    bool cleared = false;
};

inline std::vector<MonthEnd> monthEnds(const SimRun& r) {
    std::vector<MonthEnd> out;
    for (const auto& e : r.events) {
        if (e.value("ev", "") == "sound" && e["file"] == "sound_play/3.mp3")
            out.push_back({e["f"].get<int64_t>(), true});
        if (e.value("ev", "") == "log" && e["text"] == "doEnd")
            out.push_back({e["f"].get<int64_t>(), false});
    }
    return out;
}

// --- tree dumps ----------------------------------------------------------------------

/// The picture path of a tree node, "" when it shows none.
inline std::string textureOf(const json& node) {
    auto it = node.find("texture");
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// The play screen in a tree event, or nullptr.
inline const json* playScreen(const json& treeEvent) {
    const json& root = treeEvent["root"];
    if (!root.is_object()) return nullptr;
    for (const auto& c : root["children"])
        if (c["type"] == "FallLayer") return &c;
    return nullptr;
}

/// The play screen's node named `name` in a tree event, or nullptr.
inline const json* playNode(const json& treeEvent, const std::string& name) {
    const json* screen = playScreen(treeEvent);
    return screen ? findNamed(*screen, name) : nullptr;
}

/// The text of the play screen's label `name`, or "?" when there is none.
inline std::string labelText(const json& treeEvent, const std::string& name) {
    const json* label = playNode(treeEvent, name);
    return label ? label->value("text", "?") : "?";
}
inline std::string dayText(const json& t) {
    return labelText(t, "dayLabel");
}
inline std::string monthText(const json& t) {
    return labelText(t, "monthLabel");
}
inline std::string quotaText(const json& t) {
    return labelText(t, "quotaLabel");
}
/// The money of the month as the play screen shows it.
inline std::string moneyText(const json& t) {
    return labelText(t, "priceLabel");
}

/// The amount a label shows ("12,345" or "-500"), or nullopt when it shows no amount.
inline std::optional<int> amountOf(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c != ',') digits += c;
    int value = 0;
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

/// The group holding the combo badges and count, or nullptr.
inline const json* comboNode(const json& treeEvent) {
    return playNode(treeEvent, "comboNode");
}

/// One chestnut on the tree, in the play screen's order.
struct Chestnut {
    size_t index = 0;
    float x = 0, y = 0; // where it hangs: the top centre of its picture
    std::string texture;
    bool hanging = false; // its tree picture shows (it has not been thrown)

    bool is(const char* part) const { return texture.find(part) != std::string::npos; }
    bool dummy() const { return is("/dummy/"); }
    bool ripe() const { return is("/kuri/2_"); }
    bool overRipe() const { return is("/kuri/3"); }
    /// What a touch on it may pick.
    bool pickable() const { return hanging && (ripe() || overRipe() || dummy()); }
    bool holds(float px, float py) const { return PlayRules::inHitBox({x, y}, {px, py}); }
};

inline std::vector<Chestnut> chestnuts(const json& treeEvent) {
    std::vector<Chestnut> out;
    const json* screen = playScreen(treeEvent);
    if (!screen) return out;
    for (const auto& c : (*screen)["children"]) {
        if (c.value("name", "") != "kuri") continue;
        Chestnut k;
        k.index = out.size();
        k.x = c["pos"][0].get<float>();
        k.y = c["pos"][1].get<float>();
        k.texture = textureOf(c);
        k.hanging = c["visible"].get<bool>();
        out.push_back(k);
    }
    return out;
}

// --- aimed drags ---------------------------------------------------------------------

/// A drag that throws one chestnut, and where its flight crosses the ground
/// line (the x the play screen may judge, whichever frame it checks in).
struct Drag {
    float downX = 0, downY = 0, upX = 0, upY = 0;
    float landingLow = 0, landingHigh = 0;
    /// Steps from the lift until the body is below the ground line.
    int frames = 0;
    /// How far the body still moves sideways each step once below the
    /// basket (metres), so where it is when judged late.
    float drift = 0;
    bool touchesWall = false;

    std::string script() const {
        auto pt = [](float x, float y) {
            return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
        };
        return "down " + pt(downX, downY) + "\nmove " +
               pt(std::floor((downX + upX) / 2), std::floor((downY + upY) / 2)) + "\nup " +
               pt(upX, upY) + "\n";
    }
};

/// A flight predictor holding the normal basket of the play's rules.
inline FlingPlanner normalBasket() {
    FlingPlanner planner;
    planner.useBasket(PlayRules::basket(false));
    return planner;
}

/// What a test wants of a throw: its cost, or none when it does not suit.
using Score = std::function<std::optional<float>(const Drag&)>;

/// Among every angle a drag can give, the throw of chestnut `index` that
/// suits `score` best; none when no angle suits.
inline std::optional<Drag> aim(const std::vector<Chestnut>& tree, size_t index,
                               const Score& score) {
    const Chestnut& k = tree[index];
    // A touch point in its box that no earlier pickable chestnut holds.
    float downX = 0, downY = 0;
    bool found = false;
    for (int r = 0; r <= 30 && !found; r += 5)
        for (int dy = -r; dy <= r && !found; dy += 5)
            for (int dx = -r; dx <= r && !found; dx += 5) {
                float px = std::floor(k.x) + static_cast<float>(dx);
                float py = std::floor(k.y - 35) + static_cast<float>(dy);
                bool covered = false;
                for (size_t j = 0; j < index; ++j)
                    covered = covered || (tree[j].pickable() && tree[j].holds(px, py));
                found = !covered;
                if (found) downX = px, downY = py;
            }
    if (!found) return std::nullopt;

    FlingPlanner planner = normalBasket();
    b2Vec2 start = PlayRules::bodyStart({k.x, k.y});
    std::optional<Drag> best;
    float bestCost = 0;
    // Angles in the middle of each range that gives one velocity.
    for (int step = -19; step <= 19; ++step) {
        double degrees = 9.0 * step + (step >= 0 ? 4.5 : -4.5);
        int dx = static_cast<int>(std::lround(30 * std::cos(degrees * std::numbers::pi / 180)));
        int dy = static_cast<int>(std::lround(30 * std::sin(degrees * std::numbers::pi / 180)));
        if (downX + dx < 2 || downX + dx > 318 || downY + dy < 2 || downY + dy > 478) continue;
        Flight flight =
            planner.fling(start, PlayRules::flingVelocity(PlayRules::dragAngle(dx, dy)));
        size_t j = 0, n = flight.states.size();
        while (j < n && flight.states[j].position.y >= 0)
            ++j;
        if (j + 1 >= n) continue;
        float a = flight.states[j].position.x, b = flight.states[j + 1].position.x;
        Drag drag{downX,
                  downY,
                  downX + static_cast<float>(dx),
                  downY + static_cast<float>(dy),
                  std::min(a, b),
                  std::max(a, b),
                  static_cast<int>(j),
                  flight.states[n - 1].position.x - flight.states[n - 2].position.x,
                  flight.touchedWall};
        std::optional<float> cost = score(drag);
        if (!cost || (best && *cost >= bestCost)) continue;
        best = drag;
        bestCost = *cost;
    }
    return best;
}

/// A throw that lands in the middle of the basket without touching a wall.
inline std::optional<float> intoBasket(const Drag& d) {
    if (d.touchesWall || d.landingLow <= 2.2f || d.landingHigh >= 3.8f) return std::nullopt;
    return std::max(std::abs(d.landingLow - 3.0f), std::abs(d.landingHigh - 3.0f));
}

/// The first chestnut of the tree that can be thrown as `score` wants
/// (never a fake), and its drag.
inline std::optional<Drag> aimAny(const std::vector<Chestnut>& tree, const Score& score) {
    for (size_t i = 0; i < tree.size(); ++i) {
        if (!tree[i].pickable() || tree[i].dummy()) continue;
        if (auto drag = aim(tree, i, score)) return drag;
    }
    return std::nullopt;
}

/// A play whose first month the autoplay player has played up to its
/// quota, then left alone: from `at` on the player is off and the chestnuts
/// hang as `tree` shows them.
struct HeldPlay {
    std::vector<std::string> options;
    std::string prefix; // the script that gets there
    int64_t at = 0;
    int64_t monthEnd = 0;
    json tree;
    std::vector<Catch> caught;
};

/// The held play of a start on the first of `year`-`month` with `seed`;
/// none when the player did not reach the quota early enough.
inline std::optional<HeldPlay> holdAfterQuota(int year, int month, int seed) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-01", year, month);
    HeldPlay h;
    h.options = playOptions(date, seed);
    h.monthEnd = firstMonthEnd(daysOf(year, month));
    SimRun played = SimRun::run("autoplay on\n" + frames(h.monthEnd - 1), h.options);
    h.caught = catches(played);
    if (played.status != 0 || h.caught.empty() || h.caught.back().total < 2000) return std::nullopt;
    // The player rests from its last fling on; leave it a little after the
    // last landing, with time to spare before the month ends.
    h.at = h.caught.back().frame + 2;
    if (h.at + 200 > h.monthEnd) return std::nullopt;
    h.prefix = "autoplay on\n" + frames(h.at) + "autoplay off\n";
    SimRun looked = SimRun::run(h.prefix + "tree\n", h.options);
    auto trees = looked.of("tree");
    if (looked.status != 0 || trees.size() != 1) return std::nullopt;
    h.tree = trees[0];
    return h;
}

} // namespace play
