// The play screen's touches, flinging, and what a landed chestnut counts.
#include "App/GameApp.h"
#include "View/Play/FallLayer.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/platform/Random.h"

#include <cmath>
#include <numbers>

namespace {

// A landed chestnut is caught when its body's x lies strictly inside.
struct CatchWindow {
    float left, right;
};
constexpr CatchWindow kNormalWindow{2.0f, 4.0f};
constexpr CatchWindow kLargeWindow{1.68f, 4.32f};

// What a combo count shows and sounds like, from the highest band down.
struct ComboBand {
    int from;
    int effect;
    int background; // entry of comboBackgrounds, -1 for no display
    float pulse;
};
constexpr ComboBand kBands[] = {
    {100, 12, 6, 2.0f}, {50, 12, 5, 2.0f}, {40, 12, 4, 1.8f}, {30, 12, 3, 1.6f},
    {20, 12, 2, 1.4f},  {15, 12, 1, 1.2f}, {10, 11, 1, 1.2f}, {8, 10, 0, 0.8f},
    {6, 9, 0, 0.8f},    {3, 8, 0, 0.8f},   {2, 7, 0, 0.8f},   {1, 7, -1, 1.0f},
};

const ComboBand& bandOf(int combo) {
    for (const ComboBand& band : kBands)
        if (combo >= band.from) return band;
    return kBands[std::size(kBands) - 1];
}

bool isPickable(const KuriSprite& kuri, engine::Vec2 touch) {
    const engine::Sprite* sprite = kuri.treeSprite;
    if (!sprite || kuri.isReleased) return false;
    if (!(kuri.stage == 2 || kuri.stage == 3 || kuri.isDummy)) return false;
    // The tree sprite hangs from its top centre: the box it covers.
    engine::Vec2 p = sprite->position();
    engine::Size s = sprite->contentSize();
    return touch.x >= p.x - s.width / 2 && touch.x <= p.x + s.width / 2 &&
           touch.y >= p.y - s.height && touch.y <= p.y;
}

} // namespace

void FallLayer::onTouchesBegan(const std::vector<const engine::Touch*>& touches) {
    if (!isPlaying || touches.empty()) return;
    engine::Vec2 at = touches[0]->location;
    for (size_t i = 0; i < arrKuris.size(); ++i) {
        if (isPickable(*arrKuris[i], at)) {
            touchStart = at;
            isKuriSelected = true;
            selectedIndex = static_cast<int32_t>(i);
            return;
        }
        touchStart = {0, 0};
        isKuriSelected = false;
        selectedIndex = -1;
    }
}

void FallLayer::onTouchesEnded(const std::vector<const engine::Touch*>& touches) {
    if (!isPlaying || !isKuriSelected || touches.empty()) return;
    if (selectedIndex < 0 || selectedIndex >= static_cast<int32_t>(arrKuris.size())) return;
    KuriSprite* kuri = arrKuris[static_cast<size_t>(selectedIndex)].get();
    // Flung already (a second finger lifted later): nothing more to fling.
    if (kuri->isReleased) return;

    engine::Vec2 at = touches[0]->location;
    int dx = static_cast<int>(at.x - touchStart.x);
    int dy = static_cast<int>(at.y - touchStart.y);
    double angle = (dx == 0 && dy == 0) ? 0.0 : std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    kuri->createPsp(world.get());
    kuri->move(angle);

    int effect = 17;
    if (engine::Random::next() % 3 == 0)
        effect = 18;
    else if (engine::Random::next() % 3 == 0)
        effect = 19;
    playSoundEffect(effect);
}

void FallLayer::startSerif(int line) {
    serifTimers[static_cast<size_t>(line)] = 0;
    serifActive[static_cast<size_t>(line)] = true;
}

void FallLayer::stopSerif(int line) {
    serifTimers[static_cast<size_t>(line)] = 0;
    serifActive[static_cast<size_t>(line)] = false;
}

void FallLayer::clearCombo() {
    comboLabel->setString("");
    comboNode->setVisible(false);
}

void FallLayer::showCombo() {
    const ComboBand& band = bandOf(combo);
    playSoundEffect(band.effect);
    comboNode->stopAllActions();
    if (combo < 2) {
        clearCombo();
        return;
    }
    comboNode->setVisible(true);
    for (engine::Sprite* badge : comboBackgrounds)
        badge->setVisible(false);
    setLabelNumber(comboLabel, combo);
    comboNode->setScale(1.0f);
    comboBackgrounds[static_cast<size_t>(band.background)]->setVisible(true);
    comboNode->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.2f, band.pulse),
        engine::ScaleTo::create(0.2f, 1.0f),
    }));
}

void FallLayer::landKuri(KuriSprite* kuri, b2Vec2 body) {
    // Only the player's own flings count; chestnuts still in the air at a
    // month end have lost the mark.
    if (kuri->isFlung) {
        const CatchWindow& window = app->isLargeBasket ? kLargeWindow : kNormalWindow;
        if (body.x > window.left && body.x < window.right) {
            if (kuri->isDummy) {
                if (!serifActive[2]) startSerif(1);
                playSoundEffect(4);
                combo = 0;
                clearCombo();
            } else {
                if (kuri->stage == 3) {
                    startSerif(0);
                    playSoundEffect(5);
                } else if (kuri->stage == 2 && kuri->isRare) {
                    canSpawnRare = false;
                    stopSerif(1);
                    startSerif(2);
                    playSoundEffect(6);
                }
                ++combo;
                showCombo();
            }
            app->monthResultData->increment(kuri, month, combo);
        } else if (!kuri->isDummy) {
            combo = 0;
            clearCombo();
        }
    }
    kuri->restart(world.get(), canSpawnRare);
    playSoundEffect(16);
}
