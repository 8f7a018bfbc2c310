/*
 * Runs the life of a chestnut, which is reused over and over instead of being created anew. init()
 * resolves the picture names and calls createSp(), which draws the kind and starts the pop-in;
 * endScale() then makes it young and sets it swaying, and grow() moves it on stage by stage.
 * createPsp() has to precede fall() or move(), since these wake the body it makes. After landing,
 * restart() destroys that body and calls createSp() again on the same nodes.
 */
#include "View/Play/KuriSprite.h"

#include "App/GameApp.h"
#include "Utils/Utils.h"
#include "View/Play/PhysicsSprite.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/platform/Random.h"
#include "engine/render/TextureCache.h"

#include <cstdio>

using engine::Random;

namespace {
// The region of the picture a chestnut shows, in design units.
constexpr engine::Rect kKuriRect{0, 0, PlayRules::kChestnutSize, PlayRules::kChestnutSize};

// Gives 0 to n - 1, so draw(10) == 0 is a chance of 1 in 10; n must not be 0.
uint32_t draw(uint32_t n) {
    return Random::next() % n;
}

engine::Texture* texture(const std::string& file) {
    return engine::TextureCache::instance().addImage(file);
}
} // namespace

engine::RefPtr<KuriSprite> KuriSprite::create() {
    return engine::RefPtr<KuriSprite>::adopt(new KuriSprite());
}

bool KuriSprite::init(engine::Vec2 pos, bool allowRare) {
    basePos = pos;
    physicsSprite = nullptr;
    batchNode = nullptr;
    app = GameApp::getInstance();
    rareAllowed = allowRare;
    // Has to come before createSp(), which loads its first picture from these names.
    resolvePictures();
    createSp();
    return true;
}

void KuriSprite::changeRipenTiming() {
    ripenTiming = (stage == 0 || stage == 1) ? 20 : 128 + static_cast<int>(draw(20));
}

namespace {
// The values index kLookPictures and lookFiles_, so all three need the same order and length.
enum Look { kStage0, kStage1, kRipeRare, kRipeSilver, kRipeNormal, kStage3 };
constexpr const char* kLookPictures[] = {
    "res/play/kuri/0.png",        "res/play/kuri/1.png",        "res/play/kuri/2_rare.png",
    "res/play/kuri/2_silver.png", "res/play/kuri/2_normal.png", "res/play/kuri/3.png",
};
constexpr const char* kDummyPicture = "res/play/dummy/%d.png";
} // namespace

void KuriSprite::resolvePictures() {
    for (size_t i = 0; i < lookFiles_.size(); ++i)
        lookFiles_[i] = imageString(kLookPictures[i]);
    for (size_t i = 0; i < dummyFiles_.size(); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, kDummyPicture, static_cast<int>(i));
        dummyFiles_[i] = imageString(name);
    }
}

const std::string& KuriSprite::currentPictureFile() const {
    // Tested first because a dummy stays at stage 0 and would otherwise get the picture of that
    // stage.
    if (isDummy) return dummyFiles_[static_cast<size_t>(dummyPicture_)];
    switch (stage) {
    case 0:
        return lookFiles_[kStage0];
    case 1:
        return lookFiles_[kStage1];
    case 2:
        if (isRare) return lookFiles_[kRipeRare];
        if (isSilver) return lookFiles_[kRipeSilver];
        return lookFiles_[kRipeNormal];
    default:
        return lookFiles_[kStage3];
    }
}

void KuriSprite::showPicture() {
    engine::Texture* tex = texture(currentPictureFile());
    // The flying sprite is drawn through the batch node, so both textures change together and a
    // chestnut looks the same before and after a fling.
    batchNode->setTexture(tex);
    treeSprite->setTexture(tex);
}

void KuriSprite::createSp() {
    // Each offset lies between -9 and 9. A 0 has no sign, so it comes up twice as often as any
    // other value.
    offsetX = static_cast<int>(draw(10));
    if (draw(2) == 0) offsetX = -offsetX;
    offsetY = static_cast<int>(draw(10));
    if (draw(2) == 0) offsetY = -offsetY;

    changeRipenTiming();
    ripenTicks = 0;
    stage = 0;
    isReleased = false;

    // One birth in 10 is a dummy. Of the rest, 1 in 200 is rare if allowed, and 1 in 60 of those
    // not rare is silver, so with rare births on about 0.45% of all births are rare and 1.5%
    // silver. A chestnut is never both.
    isDummy = draw(10) == 0;
    isRare = isSilver = false;
    if (!isDummy) {
        if (rareAllowed) isRare = draw(200) == 0;
        if (!isRare) isSilver = draw(60) == 0;
    } else {
        dummyPicture_ = static_cast<int>(draw(6));
    }

    // Nodes are built at the first birth; later births reuse them and just change the picture, so
    // the screen adds them once.
    if (!batchNode) {
        batchNodeRef_ =
            engine::SpriteBatchNode::createWithTexture(texture(currentPictureFile()), 100);
        batchNode = batchNodeRef_.get();
        treeSpriteRef_ = engine::Sprite::createWithTexture(batchNode->texture(), kKuriRect);
        treeSprite = treeSpriteRef_.get();
        // The anchor at the top centre makes the sprite hang from hangPoint() and sway around that
        // point.
        treeSprite->setAnchorPoint({0.5f, 1.0f});
        treeSprite->setName("kuri");
    } else {
        showPicture();
    }

    treeSprite->setPosition(hangPoint());
    treeSprite->setScale(0.1f);
    treeSprite->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.2f, 1.2f),
        engine::ScaleTo::create(0.1f, 1.0f),
        // The chestnut is not a node: reach it through a weak handle.
        engine::CallFuncN::create([self = engine::WeakRef<KuriSprite>(this)](engine::Node* sender) {
            if (KuriSprite* kuri = self.get()) kuri->endScale(sender, nullptr);
        }),
    }));
}

void KuriSprite::endScale(engine::Node*, void*) {
    if (!isDummy) {
        // Leaving stage 0 is what lets ripen() work. The stage is set before changeRipenTiming(),
        // which reads it and gives 20 ticks here. Dummies stay at 0 and do not grow.
        stage = 1;
        changeRipenTiming();
        showPicture();
    }
    treeSprite->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::RotateTo::create(0.6f, 10),
        engine::RotateTo::create(0.6f, -10),
    })));
}

void KuriSprite::grow() {
    ++ripenTicks;
    // With a timing of 20 the stage turns on the 21st tick. Stage 3 is the last, and ticks counted
    // there change nothing.
    if (ripenTicks > ripenTiming && stage != 3) {
        ++stage;
        changeRipenTiming();
        ripenTicks = 0;
        showPicture();
    }
}

// Box2D creates no bodies while the world is stepping, so this must be called outside a step.
bool KuriSprite::createPsp(b2World* world) {
    if (physicsSprite) {
        physicsSprite->removeFromParent();
        physicsSprite = nullptr;
        physicsSpriteRef_.reset();
    }
    engine::Vec2 at = hangPoint();
    physicsSpriteRef_ = PhysicsSprite::createWithTexture(batchNode->texture(), kKuriRect);
    physicsSprite = physicsSpriteRef_.get();
    physicsSprite->setPosition(at);
    batchNode->addChild(physicsSprite);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = PlayRules::bodyStart(at);
    // Asleep, the body stays at the hanging place until fall() or move() wakes it.
    def.awake = false;
    def.allowSleep = true;
    b2Body* body = world->CreateBody(&def);
    PlayRules::addBodyFixture(body);
    physicsSprite->setPhysicsBody(body);
    return false;
}

// Leaves isFlung alone, so dropping does not mark a chestnut as the player's throw. One already
// released is left as it is.
void KuriSprite::fall() {
    if (isReleased) return;
    isReleased = true;
    if (physicsSprite) {
        physicsSprite->setVisible(true);
        physicsSprite->setAwake(true);
    }
    treeSprite->setVisible(false);
}

void KuriSprite::move(double angle) {
    // Refused chestnuts stay on the tree, with isReleased still false.
    if (!PlayRules::canFling(kind())) return;
    isReleased = true;
    treeSprite->stopAllActions();
    isFlung = true;
    if (physicsSprite) {
        physicsSprite->setAwake(true);
        physicsSprite->setLinearVelocity(PlayRules::flingVelocity(angle));
        physicsSprite->setVisible(true);
    }
    treeSprite->setVisible(false);
}

void KuriSprite::restart(b2World* world, bool allowRare) {
    rareAllowed = allowRare;
    if (physicsSprite) {
        // The body goes first, while the sprite still knows it; then the sprite's pointer is
        // cleared so it cannot refer to a destroyed body.
        if (b2Body* body = physicsSprite->getBody()) world->DestroyBody(body);
        physicsSprite->setPhysicsBody(nullptr);
        physicsSprite->removeFromParent();
        physicsSprite = nullptr;
        physicsSpriteRef_.reset();
    }
    treeSprite->setVisible(true);
    createSp();
}

void KuriSprite::dispos(b2World*) {
    // The plain pointers are cleared before the references that keep their nodes alive, so none of
    // them can dangle.
    batchNode = nullptr;
    treeSprite = nullptr;
    physicsSprite = nullptr;
    batchNodeRef_.reset();
    treeSpriteRef_.reset();
    physicsSpriteRef_.reset();
}
