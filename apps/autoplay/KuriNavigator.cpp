#include "KuriNavigator.h"

#include "engine/director/Director.h"
#include "engine/node/Menu.h"
#include "engine/sim/ButtonLocator.h"

#include <cmath>
#include <string>
#include <utility>

using engine::Vec2;
using engine::headless::AutoplayInput;

namespace {

// One summary screen in this many leads to the title instead of a retry.
constexpr uint64_t kTitleEvery = 4;
// One title visit in this many goes to a collection first, and one start
// in this many takes the large basket.
constexpr uint64_t kCollectionEvery = 2;
constexpr uint64_t kLargeEvery = 3;

// The buttons that close the popups of the screens between plays: the
// new-entry popups and the collections' introductions.
constexpr std::string_view kPopupButtons[] = {"res/popup/btn_ok_small", "res/collection/btn_ok"};

bool is(const engine::Scene& scene, std::string_view name) {
    return name == scene.screenName();
}

} // namespace

uint64_t KuriNavigator::pick(uint64_t n) const {
    // splitmix64: neighbouring seeds and counts give unrelated numbers.
    uint64_t z = seed_ * 0x9E3779B97F4A7C15ull + n + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void KuriNavigator::startedPlay() {
    constexpr uint64_t kLengths = kLongestPlay - kShortestPlay + 1;
    monthLimit_ = kShortestPlay +
                  static_cast<int>(pick(3000 + static_cast<uint64_t>(playsStarted_)) % kLengths);
    ++playsStarted_;
}

int KuriNavigator::takeMonthLimit() {
    return std::exchange(monthLimit_, 0);
}

void KuriNavigator::frame(AutoplayInput& input) {
    if (lifting_) {
        // The lift of a press, on the frame after its touch; a frame that
        // already has a touch (from a script) tries again on the next.
        if (input.touchUp(liftAt_)) lifting_ = false;
        return;
    }
    auto& director = engine::Director::instance();
    engine::Scene* scene = director.runningScene();
    if (!scene || !director.isEntryFinished()) {
        sceneSeen_ = nullptr;
        return;
    }
    if (scene != sceneSeen_ || scene_.get() != scene) {
        // A new screen: let it settle before touching it.
        scene_ = engine::WeakRef<engine::Scene>(scene);
        sceneSeen_ = scene;
        steadySince_ = input.frame();
        leaving_ = false;
        if (is(*scene, "TopScene")) ++titles_;
        return;
    }
    if (leaving_ || input.frame() - steadySince_ < kSettleFrames) return;
    if (act(*scene, input)) steadySince_ = input.frame();
}

bool KuriNavigator::act(engine::Scene& scene, AutoplayInput& input) {
    for (std::string_view popup : kPopupButtons)
        if (press(scene, popup, input)) return true;

    if (is(scene, "HelpScene")) return press(scene, "res/help/btn_close", input);

    if (is(scene, "Result2Scene")) {
        const bool toTitle = pick(static_cast<uint64_t>(summaries_)) % kTitleEvery == 0;
        if (!press(scene, toTitle ? "res/result/btn_title" : "res/result/btn_retry", input))
            return false;
        ++summaries_;
        leaving_ = true;
        if (toTitle) {
            toCollection_ = pick(1000 + static_cast<uint64_t>(titles_)) % kCollectionEvery == 0;
            collectionDone_ = false;
        } else {
            startedPlay();
        }
        return true;
    }

    if (is(scene, "CollectionScene") || is(scene, "UraCollectionScene")) {
        if (!press(scene, "res/collection/btn_title", input)) return false;
        collectionDone_ = true;
        leaving_ = true;
        return true;
    }

    if (is(scene, "TopScene")) {
        if (toCollection_ && !collectionDone_) {
            // The hidden collection's button covers this one once it is
            // shown: a touch there opens whichever is on top.
            if (!press(scene, "res/top/btn_collection", input)) return false;
            ++collections_;
            toCollection_ = false;
            leaving_ = true;
            return true;
        }
        const bool large = pick(2000 + static_cast<uint64_t>(titles_)) % kLargeEvery == 0;
        if (!press(scene, large ? "res/top/ver_2/kuri_large" : "res/top/ver_2/kuri_normal", input))
            return false;
        startedPlay();
        // Nothing more on this title: it opens the play once the start has
        // played out.
        leaving_ = true;
        return true;
    }
    return false;
}

bool KuriNavigator::press(engine::Scene& scene, std::string_view picture, AutoplayInput& input) {
    std::string why;
    engine::MenuItemSprite* button = engine::headless::ButtonLocator::find(scene, picture, why);
    if (!button) return false;
    engine::Size size = button->contentSize();
    Vec2 centre = button->convertToWorldSpace({size.width / 2, size.height / 2});
    centre = Vec2(std::round(centre.x), std::round(centre.y));
    if (!input.touchDown(centre)) return false;
    lifting_ = true;
    liftAt_ = centre;
    return true;
}
