#pragma once

#include "View/Play/PlayRules.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/node/Sprite.h"

#include <array>
#include <box2d/box2d.h>
#include <string>

class GameApp;
class PhysicsSprite;

/// One chestnut of the tree: born with its kind, pops in, sways, ripens
/// stage by stage while the play screen ticks it, and when flicked or
/// dropped becomes a Box2D body drawn by its physics sprite. It owns no
/// nodes: the play screen puts batchNode and treeSprite on screen and the
/// scene graph keeps them.
class KuriSprite : public engine::Ref {
public:
    static engine::RefPtr<KuriSprite> create();

    /// Takes the hanging point and whether rare births are allowed, then
    /// runs a first birth; always true.
    bool init(engine::Vec2 pos, bool rareAllowed);
    /// A new birth: offsets, kind, stage 0, the pop-in animation.
    void createSp();
    /// End of the pop-in: young (unless a dummy), then the endless sway.
    void endScale(engine::Node* sender, void* data);
    /// Ticks the current stage lasts: 20 while popping in or young, else
    /// 128 to 147.
    void changeRipenTiming();
    /// One growth tick; most chestnuts of a frame (dummies, fallen or flung
    /// ones, ones still popping in) do not grow.
    void ripen() {
        if (isDummy || isReleased || stage == 0) return;
        grow();
    }
    /// A flying sprite and a sleeping body at the hanging place; false (as
    /// callers ignore it).
    bool createPsp(b2World* world);
    /// Lets go: the body drops under gravity.
    void fall();
    /// Flicks a ripe, over-ripe or dummy chestnut in the direction `angle`
    /// (degrees, 0 right, 90 up).
    void move(double angle);
    /// Recycles a released chestnut (which has a body) for a new birth.
    void restart(b2World* world, bool rareAllowed);
    /// Forgets the nodes without touching them (the screen disposes of them).
    void dispos(b2World* world);

    /// The picture file (density already chosen) of the current stage and kind.
    const std::string& currentPictureFile() const;
    /// Its kind and growth, as the play's rules read them.
    ChestnutKind kind() const { return {stage, isDummy, isRare, isSilver}; }
    /// Where it hangs on the tree (the top centre of its picture, design units).
    engine::Vec2 hangPoint() const {
        return basePos + engine::Vec2(static_cast<float>(offsetX), static_cast<float>(offsetY));
    }

    GameApp* app = nullptr;
    engine::Vec2 basePos;
    int ripenTicks = 0;
    int ripenTiming = 0;
    int offsetX = 0;
    int offsetY = 0;
    bool rareAllowed = false;
    bool isDummy = false;
    bool isRare = false;
    bool isSilver = false;
    bool isReleased = false;
    bool isFlung = false;
    int stage = 0;
    PhysicsSprite* physicsSprite = nullptr;
    engine::Sprite* treeSprite = nullptr;
    engine::SpriteBatchNode* batchNode = nullptr;

private:
    KuriSprite() = default;
    /// ripen() of a chestnut that grows.
    void grow();
    void showPicture();
    /// Resolves every look's file name once, so a change of stage during
    /// play looks its texture up without building a string.
    void resolvePictures();
    int dummyPicture_ = 0;
    std::array<std::string, 6> lookFiles_;
    std::array<std::string, 6> dummyFiles_;
    // The scene graph owns these nodes; the chestnut keeps them alive too so
    // its plain pointers above never dangle between a removal and its reuse.
    engine::RefPtr<engine::Sprite> treeSpriteRef_;
    engine::RefPtr<engine::SpriteBatchNode> batchNodeRef_;
    engine::RefPtr<PhysicsSprite> physicsSpriteRef_;
};
