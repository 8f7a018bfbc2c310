#pragma once

#include "Model/PlayRules.h"
#include "engine/base/Geometry.h"

#include <box2d/box2d.h>
#include <cstddef>
#include <optional>

/// A chestnut's body in the air, as a reader of the play sees it.
struct PlayBody {
    /// Stands for this body alone: a chestnut thrown again gets another.
    const void* id = nullptr;
    /// Metres and radians.
    b2Vec2 position{0, 0};
    float angle = 0;
    /// Metres and radians per second.
    b2Vec2 velocity{0, 0};
    float spin = 0;
};

/// One chestnut of a play, as a reader of the play sees it.
struct PlayChestnut {
    ChestnutKind kind;
    /// On the tree: neither thrown nor dropped yet.
    bool hanging = false;
    /// Thrown by the player, so its landing counts (one dropped at the end does not).
    bool flung = false;
    /// Where it hangs: the top centre of its picture, design units.
    engine::Vec2 hang;
    /// Growth ticks left in its current stage.
    int ticksLeftInStage = 0;
    /// Points it brings when caught with no combo running (a fake costs).
    int value = 0;
    /// Its body, while it has one.
    std::optional<PlayBody> body;
};

/// What a play shows, read-only: the chestnuts, the month, its quota and
/// money, and whether it can be played now. The play screen provides it for
/// tools that play the game as a person would (kuri-sim's autoplay player);
/// they act only through touches.
class PlayView {
public:
    virtual ~PlayView() = default;

    /// False once the play has been taken down at its end: nothing left to read.
    virtual bool isInPlay() const = 0;
    /// A month is being played now: days pass, no popup is open, the play has not ended.
    virtual bool isMonthRunning() const = 0;
    /// The month being played (1 to 12), its quota and the money made in it so far.
    virtual int month() const = 0;
    virtual int quota() const = 0;
    virtual int monthMoney() const = 0;
    /// Whether the play uses the large basket (else the normal one).
    virtual bool usesLargeBasket() const = 0;
    /// Frame steps before the one that ends the month (0: the next one does).
    virtual int framesToMonthEnd() const = 0;
    /// Frame steps before the next one that judges landed chestnuts (0: the next one does).
    virtual int framesToNextCheck() const = 0;
    /// The chestnuts in the play's order (a touch picks the first one under it);
    /// an index stays the same chestnut for the whole play.
    virtual size_t chestnutCount() const = 0;
    /// Chestnut `index` (below chestnutCount()).
    virtual PlayChestnut chestnut(size_t index) const = 0;
    /// Where to tap the how-to panel's OK button (world, design units) while it can be tapped.
    virtual std::optional<engine::Vec2> howtoButton() const = 0;
};
