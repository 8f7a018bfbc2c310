/*
 * Draws one chestnut through two sprites that take turns: a hanging one that pops in and sways,
 * and a flying one that follows the physics body. The model's Kuri holds the stage, kind, body and
 * hanging place, and the view reads them afresh whenever it picks a picture or places a sprite.
 * After birth, createPsp must come before fall or move, which swap the sprites, and restart goes
 * back to the hanging one. The batch node and hanging sprite are built once and reused for each
 * rebirth, while the flying sprite is made anew for each body.
 */
#include "View/Play/KuriSprite.h"

#include "Utils/Utils.h"
#include "View/Play/PhysicsSprite.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/render/TextureCache.h"

#include <cstdio>

namespace {
// The region of the picture a chestnut shows, in design units.
constexpr engine::Rect kKuriRect{0, 0, PlayRules::kChestnutSize, PlayRules::kChestnutSize};

engine::Texture* texture(const std::string& file) {
    return engine::TextureCache::instance().addImage(file);
}

// These values index kLookPictures and lookFiles_, so their order has to match the list of
// pictures below.
enum Look { kStage0, kStage1, kRipeRare, kRipeSilver, kRipeNormal, kStage3 };
constexpr const char* kLookPictures[] = {
    "res/play/kuri/0.png",        "res/play/kuri/1.png",        "res/play/kuri/2_rare.png",
    "res/play/kuri/2_silver.png", "res/play/kuri/2_normal.png", "res/play/kuri/3.png",
};
constexpr const char* kDummyPicture = "res/play/dummy/%d.png";
} // namespace

engine::RefPtr<KuriSprite> KuriSprite::create(Kuri& kuri) {
    auto sprite = engine::RefPtr<KuriSprite>::adopt(new KuriSprite(kuri));
    // The file names must be ready before createSp, which looks up the first texture by them.
    sprite->resolvePictures();
    sprite->createSp();
    return sprite;
}

KuriSprite::~KuriSprite() = default;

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
    // A dummy is tested first, so its stage never affects the picture. dummyPicture must lie
    // within 0 to 5, the range of names built above.
    if (kuri_->isDummy) return dummyFiles_[static_cast<size_t>(kuri_->dummyPicture)];
    switch (kuri_->stage) {
    case 0:
        return lookFiles_[kStage0];
    case 1:
        return lookFiles_[kStage1];
    case 2:
        // Rare wins over silver when a ripe chestnut is both.
        if (kuri_->isRare) return lookFiles_[kRipeRare];
        if (kuri_->isSilver) return lookFiles_[kRipeSilver];
        return lookFiles_[kRipeNormal];
    default:
        return lookFiles_[kStage3];
    }
}

void KuriSprite::showPicture() {
    engine::Texture* tex = texture(currentPictureFile());
    // A batch node draws its children with one texture, so it changes along with the hanging
    // sprite, and createPsp later takes the flying sprite's texture from it.
    batchNode->setTexture(tex);
    treeSprite->setTexture(tex);
}

void KuriSprite::createSp() {
    if (!batchNode) {
        batchNodeRef_ =
            engine::SpriteBatchNode::createWithTexture(texture(currentPictureFile()), 100);
        batchNode = batchNodeRef_.get();
        treeSpriteRef_ = engine::Sprite::createWithTexture(batchNode->texture(), kKuriRect);
        treeSprite = treeSpriteRef_.get();
        // The anchor at the top centre makes the picture hang from its point and sway around it.
        treeSprite->setAnchorPoint({0.5f, 1.0f});
        treeSprite->setName("kuri");
    } else {
        showPicture();
    }

    treeSprite->setPosition(kuri_->hangPoint());
    // The pop-in starts at a tenth of the size, overshoots to 1.2 and settles at 1.0 after 0.3
    // seconds.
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
    // The picture changes only when endPopIn reports true. The sway then swings between 10 and -10
    // degrees, 1.2 seconds a round, until move stops it.
    if (kuri_->endPopIn()) showPicture();
    treeSprite->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::RotateTo::create(0.6f, 10),
        engine::RotateTo::create(0.6f, -10),
    })));
}

void KuriSprite::createPsp() {
    if (physicsSprite) {
        physicsSprite->removeFromParent();
        physicsSprite = nullptr;
        physicsSpriteRef_.reset();
    }
    physicsSpriteRef_ = PhysicsSprite::createWithTexture(batchNode->texture(), kKuriRect);
    physicsSprite = physicsSpriteRef_.get();
    physicsSprite->setPosition(kuri_->hangPoint());
    batchNode->addChild(physicsSprite);
    // The body comes from the model and must already be set; the sprite only borrows it.
    physicsSprite->setPhysicsBody(kuri_->body);
}

void KuriSprite::fall() {
    if (physicsSprite) physicsSprite->setVisible(true);
    treeSprite->setVisible(false);
}

void KuriSprite::move() {
    // The endless sway would otherwise keep running on the hidden sprite and add to the one the
    // next pop-in starts.
    treeSprite->stopAllActions();
    if (physicsSprite) physicsSprite->setVisible(true);
    treeSprite->setVisible(false);
}

void KuriSprite::restart() {
    if (physicsSprite) {
        // Clearing the body first means the sprite no longer points at it, even if something still
        // holds the sprite.
        physicsSprite->setPhysicsBody(nullptr);
        physicsSprite->removeFromParent();
        physicsSprite = nullptr;
        physicsSpriteRef_.reset();
    }
    treeSprite->setVisible(true);
    createSp();
}

void KuriSprite::dispos() {
    // The plain pointers are cleared before the references are released, so none is left pointing
    // at a freed node.
    batchNode = nullptr;
    treeSprite = nullptr;
    physicsSprite = nullptr;
    batchNodeRef_.reset();
    treeSpriteRef_.reset();
    physicsSpriteRef_.reset();
}
