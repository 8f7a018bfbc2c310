#include "engine/sim/InputStorm.h"

#include "engine/base/NumberText.h"
#include "engine/director/Director.h"
#include "engine/node/Menu.h"
#include "engine/sim/ButtonLocator.h"
#include "engine/sim/SimDriver.h"
#include "engine/sim/SimScript.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace engine::headless {
namespace {

constexpr float kWidth = 320, kHeight = 480;

// Points no finger makes: at and beyond the range of an int, at the limits
// of a float, a denormal and negative zero.
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr std::array<float, 14> kExtremes = {
    -kFloatMax,    kFloatMax, -1e30f, 1e30f, -4294967296.0f, 4294967296.0f, -2147483648.0f,
    2147483648.0f, -1e6f,     1e6f,   -1.0f, -0.0f,          1e-40f,        65536.0f,
};

// Shortest text that reads back as the same float.
std::string number(float v) {
    return shortestText(v);
}

std::string point(float x, float y) {
    return number(x) + " " + number(y);
}

} // namespace

InputStorm::InputStorm(SimDriver& driver, uint64_t seed) : driver_(driver), random_(seed) {}

// Mostly on the screen, now and then just off it, sometimes extreme.
float InputStorm::coordinate(float extent) {
    std::uniform_int_distribution<int> kind(0, 19);
    int k = kind(random_);
    if (k < 15) return std::uniform_real_distribution<float>(0, extent)(random_);
    if (k < 18) return std::uniform_real_distribution<float>(-extent, 2 * extent)(random_);
    return kExtremes[std::uniform_int_distribution<size_t>(0, kExtremes.size() - 1)(random_)];
}

std::string InputStorm::randomPoint() {
    // One after the other: the order of a call's arguments is the compiler's.
    float x = coordinate(kWidth);
    float y = coordinate(kHeight);
    return point(x, y);
}

bool InputStorm::command(const std::string& line, std::string& why) {
    SimScript script;
    std::istringstream in(line);
    if (!script.parse(in, why)) {
        why = "the storm wrote a line the script cannot read (" + line + "): " + why;
        return false;
    }
    SimResult result = driver_.run(script);
    if (result.status == 0) return true;
    why = line + ": " + result.message;
    return false;
}

bool InputStorm::press(std::string& why) {
    Scene* scene = Director::instance().runningScene();
    if (!scene) return true;
    std::vector<MenuItem*> items = ButtonLocator::usable(*scene);
    if (items.empty()) return true;
    MenuItem* item = items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(random_)];
    Size size = item->contentSize();
    Vec2 centre = item->convertToWorldSpace({size.width / 2, size.height / 2});
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) {
        why = std::string("a usable ") + item->typeName() + " has its centre at " +
              point(centre.x, centre.y) + " (a scale or size that is not finite)";
        return false;
    }
    ++counts_.presses;
    return command("tap " + point(centre.x, centre.y), why);
}

bool InputStorm::answer(std::string& why) {
    // Mostly the buttons a dialog has, sometimes one it has not.
    int button = std::uniform_int_distribution<int>(0, 9)(random_) < 8
                     ? std::uniform_int_distribution<int>(0, 2)(random_)
                     : std::uniform_int_distribution<int>(3, 1000)(random_);
    SimScript script;
    std::string error;
    std::istringstream in("answer " + std::to_string(button));
    script.parse(in, error);
    SimResult result = driver_.run(script);
    if (result.status == 0) {
        ++counts_.answers;
        return true;
    }
    // No dialog open (or none that takes answers): nothing was sent.
    if (result.message.find("dialog") != std::string::npos) return true;
    why = "answer " + std::to_string(button) + ": " + result.message;
    return false;
}

bool InputStorm::lifecycle(bool background, std::string& why) {
    ++counts_.lifecycle;
    background_ = background;
    return command(background ? "background" : "foreground", why);
}

bool InputStorm::step(std::string& why) {
    std::uniform_int_distribution<int> pick(0, 99);
    // Back in the foreground soon: a stopped game takes no input.
    if (background_ && pick(random_) < 30 && !lifecycle(false, why)) return false;
    if (autoplayAllowed_ && pick(random_) < 2) {
        autoplaying_ = !autoplaying_;
        ++counts_.autoplay;
        if (!command(autoplaying_ ? "autoplay on" : "autoplay off", why)) return false;
    }
    // The player plays best undisturbed: mostly just time while it is on.
    if (autoplaying_ && pick(random_) < 75)
        return command(
            "frames " + std::to_string(std::uniform_int_distribution<int>(30, 180)(random_)), why);
    int k = pick(random_);
    if (k < 90 && Director::instance().isInTransition()) ++counts_.inTransition;
    bool ok = true;
    if (k < 20) {
        ++counts_.taps;
        ok = command("tap " + randomPoint(), why);
    } else if (k < 35) {
        ++counts_.drags;
        float seconds = std::uniform_int_distribution<int>(1, 40)(random_) / 60.0f;
        std::string from = randomPoint();
        std::string to = randomPoint();
        ok = command("drag " + from + " " + to + " " + number(seconds), why);
    } else if (k < 50) {
        ++counts_.touches;
        static constexpr const char* kVerbs[] = {"down ", "move ", "up "};
        const char* verb = kVerbs[std::uniform_int_distribution<int>(0, 2)(random_)];
        ok = command(verb + randomPoint(), why);
    } else if (k < 76) {
        ok = press(why);
    } else if (k < 78) {
        // Escape on the desktop, the back key on a phone.
        ++counts_.backs;
        ok = command("back", why);
    } else if (k < 80) {
        ++counts_.pages;
        static constexpr const char* kKeys[] = {"PageUp", "PageDown", "Left", "Right"};
        int which = std::uniform_int_distribution<int>(0, 4)(random_);
        ok = which < 4
                 ? command(std::string("key ") + kKeys[which], why)
                 : command("wheel " + randomPoint() + " " + (pick(random_) < 50 ? "1" : "-1"), why);
    } else if (k < 83) {
        ok = lifecycle(!background_, why);
    } else if (k < 85) {
        // The same one twice, as a host may send.
        ok = lifecycle(background_, why);
    } else if (k < 90) {
        ok = answer(why);
    }
    if (!ok) return false;
    // A pause: mostly a few frames, so inputs land during transitions and
    // animations, sometimes long enough for a screen to settle.
    int pause = pick(random_) < 80 ? std::uniform_int_distribution<int>(0, 6)(random_)
                                   : std::uniform_int_distribution<int>(7, 90)(random_);
    return pause == 0 || command("frames " + std::to_string(pause), why);
}

} // namespace engine::headless
