#pragma once

#include "Model/PlayRules.h"

#include <cstddef>

/// Something that happened in a play, as its listener hears it. Events come
/// in the order they happen, while the model's call that caused them runs.
struct PlayEvent {
    enum class Kind {
        /// The month's money has reached its quota (once a month).
        QuotaReached,
        /// The calendar went on to another day of the same month.
        Day,
        /// The calendar entered another month: `cleared` when the month that
        /// ended met its quota, `price` its money.
        MonthEnded,
        /// Chestnut `index` landed in the basket as `chestnut`; `combo` is the
        /// combo count after it.
        Caught,
        /// Chestnut `index`, flung by the player, landed outside the basket;
        /// `comboBroken` when that ended the combo (a fake's miss does not).
        Missed,
        /// Chestnut `index` landed and was born again on its spot.
        Landed,
        /// Chestnut `index` went on to another stage.
        Grew,
        /// The play has ended: every chestnut has been let go.
        PlayEnded,
    };
    Kind kind;
    size_t index = 0;
    ChestnutKind chestnut;
    int combo = 0;
    bool cleared = false;
    bool comboBroken = false;
    int price = 0;
};

/// Hears a play's events.
class PlayListener {
public:
    virtual ~PlayListener() = default;
    virtual void onPlayEvent(const PlayEvent& event) = 0;
};
