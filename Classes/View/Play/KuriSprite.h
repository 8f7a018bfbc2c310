#pragma once

#include "Model/Kuri.h"
#include "View/Play/PhysicsSprite.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/node/Sprite.h"

#include <array>
#include <string>

/// The view of one chestnut of the play (a Kuri): the picture hanging on the
/// tree with its pop-in and sway, and once it is let go the physics sprite
/// its body carries. It owns no nodes: the play screen puts batchNode and
/// treeSprite on screen and the scene graph keeps them.
class KuriSprite : public engine::Ref {
public:
    /// The view of `kuri`, just born: its picture pops in where it hangs.
    static engine::RefPtr<KuriSprite> create(Kuri& kuri);
    ~KuriSprite() override;

    /// Shows a new birth: the picture of its kind, the pop-in animation.
    void createSp();
    /// End of the pop-in: the chestnut is young (unless a dummy), then the
    /// endless sway.
    void endScale(engine::Node* sender, void* data);
    /// Shows the picture of the chestnut's current stage and kind.
    void showPicture();
    /// A flying sprite for the body the chestnut has just been given, at the
    /// hanging place (one it showed before is taken off).
    void createPsp();
    /// Shows it let go: the flying sprite instead of the hanging one.
    void fall();
    /// Shows it flung: the hanging one stops swaying and gives way.
    void move();
    /// Shows a chestnut reborn on its spot: its flying sprite goes.
    void restart();
    /// Forgets the nodes without touching them (the screen disposes of them).
    void dispos();

    /// The picture file (density already chosen) of the current stage and kind.
    const std::string& currentPictureFile() const;
    /// The chestnut it shows.
    Kuri& state() { return *kuri_; }
    const Kuri& state() const { return *kuri_; }

    PhysicsSprite* physicsSprite = nullptr;
    engine::Sprite* treeSprite = nullptr;
    engine::SpriteBatchNode* batchNode = nullptr;

private:
    explicit KuriSprite(Kuri& kuri) : kuri_(&kuri) {}
    /// Resolves every look's file name once, so a change of stage during
    /// play looks its texture up without building a string.
    void resolvePictures();

    Kuri* kuri_;
    std::array<std::string, 6> lookFiles_;
    std::array<std::string, 6> dummyFiles_;
    // The scene graph owns these nodes; the chestnut keeps them alive too so
    // its plain pointers above never dangle between a removal and its reuse.
    engine::RefPtr<engine::Sprite> treeSpriteRef_;
    engine::RefPtr<engine::SpriteBatchNode> batchNodeRef_;
    engine::RefPtr<PhysicsSprite> physicsSpriteRef_;
};
