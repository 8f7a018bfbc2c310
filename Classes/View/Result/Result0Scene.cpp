/*
 * Chooses and records the earned entry while the screen is built, then reveals it in a chain where
 * each step starts the next as its delay or action ends: shake, split, plate bounce, chestnut
 * fall, next screen. The chain starts when the entry transition finishes and relies on the shells
 * and plate added by onEnter. The session's collectionId links the parts: init writes it, the
 * shared layout draws its chestnut, and the reveal reads it to tell entry 0 from the others.
 */
#include "View/Result/Result0Scene.h"

#include "App/GameApp.h"
#include "Utils/Utils.h"
#include "View/Result/EarnedEntry.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/files/PlistReader.h"
#include "engine/node/Label.h"
#include "engine/platform/Random.h"

namespace {
// Effect ids of GameApp's table.

constexpr float kShakeDown = 2;
// Twice the step down, so each pair of steps leaves the shells 2 higher: frame y 51 goes to 53,
// 49, 51, 47.
constexpr float kShakeUp = -4;
constexpr float kSplitSeconds = 0.2f;
constexpr float kFlashSeconds = 1.3f;
constexpr float kFlashLead = 0.2f;
constexpr float kPlateRestSeconds = 1.0f;
constexpr float kFallSeconds = 0.7f;
constexpr float kFallBy = 650;
} // namespace

bool Result0Scene::init() {
    if (!AbstractResultLayer::init()) return false;
    hidesBanner = true;
    bgNumber = 0;

    CollectionKind kind = collectionKind();
    const char* file = CollectionCatalog::fileName(kind);
    bool large = kind == CollectionKind::Ura;
    GameApp* game = app;
    EarnedEntry entry = EarnedEntry::choose(
        engine::readPlistFile(file), file, session().monthResultData.total.rareCount != 0,
        [game, large](int id) {
            // Ownership is looked up in the same collection that the catalogue file belongs to and
            // that the entry is saved to below.
            return large ? game->getHasUraCollection(id) : game->getHasCollection(id);
        },
        [] { return engine::Random::next(); });
    // Must be set before the base onEnter, which picks the chestnut's picture by this id.
    session().collectionId = entry.id;
    if (large)
        app->saveHasUraCollection(entry.id);
    else
        app->saveHasCollection(entry.id);
    earned = {entry.id, entry.name, {}};
    return true;
}

void Result0Scene::onEnter() {
    // Read before the base call, which fills kuriSprite on the first entry; after it, a first
    // entry would look like a later one.
    bool first = kuriSprite == nullptr;
    AbstractResultLayer::onEnter();
    if (!first) return;
    shellL = addPicture("res/result/shell_l.png", {69, 51, 91, 168});
    shellR = addPicture("res/result/shell_r.png", {160, 51, 91, 168});
    shellL->setName("shellL");
    shellR->setName("shellR");

    // A clear layer carries the board and the name, so that hiding or scaling it treats both as
    // one.
    auto plate = engine::LayerColor::create({0, 0, 0, 0}, {270, 102});
    namePlate = plate.get();
    // With the anchor in the middle, the bounce in scalePlate grows and shrinks the plate around
    // its centre.
    namePlate->setAnchorPoint({0.5f, 0.5f});
    namePlate->setVisible(false);
    namePlate->setName("namePlate");
    contentLayer->addChild(plate);
    setPositionFrame(namePlate, {26, 277, 270, 102});
    auto board = makeSprite(imageString("res/result/bg_bound.png"));
    namePlate->addChild(board);
    setPositionFrameWithParent(board.get(), {0, 0, 270, 102});
    auto name = engine::Label::createWithSystemFont(
        earned.name, "", 25, {240, 36}, engine::TextHAlign::Center, engine::TextVAlign::Center);
    name->setColor({0, 0, 0});
    namePlate->addChild(name);
    setPositionFrameWithParent(name.get(), {15, 30, 240, 36});
}

void Result0Scene::onEnterTransitionDidFinish() {
    AbstractResultLayer::onEnterTransitionDidFinish();
    after(kShakeSeconds, &Result0Scene::startShake);
}

void Result0Scene::startShake() {
    shake(
        kShakes, kShakeSeconds, [this] { _pre_open_up(); }, [this] { _pre_open_down(); },
        [this] { openShells(); });
}

void Result0Scene::shakeShells(float dy) {
    for (engine::Sprite* shell : {shellL, shellR})
        shell->setPosition(framePositionBy(shell, 0, dy));
}

void Result0Scene::_pre_open_up() {
    shakeShells(kShakeDown);
}

void Result0Scene::_pre_open_down() {
    shakeShells(kShakeUp);
}

void Result0Scene::openShells() {
    if (session().collectionId == 0) {
        _split();
        return;
    }
    app->playSoundEffect(GameSound::Get);
    auto flash = engine::LayerColor::create({255, 255, 255, 255}, {320, 524});
    flash->setName("whiteFlash");
    addChild(flash);
    setPositionFrame(flash.get(), {0, 0, 320, 524});
    // The split starts 0.2 s into this 1.3 s fade and takes 0.2 s, so the shells part while the
    // white is still strong, at an opacity of about 216 falling to 177.
    flash->runAction(engine::FadeTo::create(kFlashSeconds, 0));
    after(kFlashLead, &Result0Scene::_split);
}

void Result0Scene::_split() {
    app->playSoundEffect(GameSound::Split);
    float width = getPositionFrame(shellL).size.width;
    // With a width of 91 the left shell goes to x −141, its right edge 50 outside the screen; the
    // right shell's x of 370 lies equally far past the 320 edge.
    shellL->runAction(engine::MoveTo::create(kSplitSeconds, framePositionAtX(shellL, -50 - width)));
    // The screen goes on when the right shell arrives.
    afterAction(shellR, engine::MoveTo::create(kSplitSeconds, framePositionAtX(shellR, 370)),
                &Result0Scene::didPreOpen);
}

void Result0Scene::didPreOpen() {
    if (session().collectionId != 0) app->playSoundEffect(GameSound::Get);
    namePlate->setVisible(true);
    namePlate->setScale(0.001f);
    // Three scalings make the bounce: to 1.1 in 0.2 s, to 0.9 in 0.15 s and to 1.0 in 0.15 s, 0.5
    // s in all.
    scalePlate(kBounceSeconds / 1.5f, 1.1f, &Result0Scene::bounce1AnimationStopped);
}

void Result0Scene::scalePlate(float seconds, float scale, void (Result0Scene::*next)()) {
    afterAction(namePlate, engine::ScaleTo::create(seconds, scale), next);
}

void Result0Scene::bounce1AnimationStopped() {
    scalePlate(kBounceSeconds / 2, 0.9f, &Result0Scene::bounce2AnimationStopped);
}

void Result0Scene::bounce2AnimationStopped() {
    scalePlate(kBounceSeconds / 2, 1.0f, &Result0Scene::bounceShowStopped);
}

void Result0Scene::bounceShowStopped() {
    after(kPlateRestSeconds, &Result0Scene::fallKuri);
}

void Result0Scene::fallKuri() {
    app->playSoundEffect(GameSound::Fall);
    // The shake moved the shells but not the chestnut, so it falls from y 87 to 737, well below
    // the 524-high background.
    afterAction(kuriSprite,
                engine::MoveTo::create(kFallSeconds, framePositionBy(kuriSprite, 0, kFallBy)),
                &Result0Scene::didFallKuri);
}

void Result0Scene::didFallKuri() {
    app->showResultSecne(1);
}
