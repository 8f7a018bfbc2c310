#pragma once

#include "Model/PlayRules.h"
#include "engine/base/Geometry.h"

#include <box2d/box2d.h>
#include <cstdint>

/// The source of uniform 32-bit draws a play takes its chances from.
using DrawSource = uint32_t (*)();

/// One chestnut of a play, without any picture: its birth by the odds of a
/// dummy, rare or silver one, its stages and ripening, and its Box2D body
/// once it is flung or dropped. The play screen shows it as a KuriSprite.
class Kuri {
public:
    /// A chestnut hanging at `pos` (design units), not yet born.
    Kuri(engine::Vec2 pos, bool rareAllowed) : basePos(pos), rareAllowed(rareAllowed) {}

    /// A new birth: offsets, kind, stage 0 (popping in).
    void born(DrawSource draw);
    /// End of the pop-in: young, unless a dummy; true when its look changed.
    bool endPopIn();
    /// Ticks the current stage lasts: 20 while popping in or young, else 128 to 147.
    void changeRipenTiming(DrawSource draw);
    /// One growth tick; true when the stage changed. Dummies, released
    /// chestnuts and ones still popping in do not grow.
    bool ripen(DrawSource draw);
    /// A body at the hanging place, asleep. A body it had already is left to
    /// the world, no longer followed.
    void createBody(b2World& world);
    /// Lets go: the body drops under gravity; false when released already.
    bool fall();
    /// Flings a ripe, over-ripe or dummy chestnut in the direction `angle`
    /// (degrees, 0 right, 90 up); false (and nothing changes) for any other.
    bool move(double angle);
    /// Recycles a released chestnut for a new birth: its body goes.
    void restart(b2World& world, bool allowRare, DrawSource draw);

    /// Its kind and growth, as the play's rules read them.
    ChestnutKind kind() const { return {stage, isDummy, isRare, isSilver}; }
    /// Where it hangs on the tree (the top centre of its picture, design units).
    engine::Vec2 hangPoint() const {
        return basePos + engine::Vec2(static_cast<float>(offsetX), static_cast<float>(offsetY));
    }
    /// Its body's position (metres), (0, 0) while it has none.
    b2Vec2 bodyPosition() const { return body ? body->GetPosition() : b2Vec2(0, 0); }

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
    /// The dummy picture drawn at birth, 0 to 5.
    int dummyPicture = 0;
    /// Frames of the pop-in left when the play runs without a screen (step()).
    int popInFrames = 0;
    /// Its body in the play's world, while it has one.
    b2Body* body = nullptr;
};
