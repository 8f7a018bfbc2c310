#pragma once

#include "Model/PlaySound.h"

/// What a combo count is worth, shows and sounds like. The one table of
/// bands: the tally multiplies by `factor`, the play screen shows
/// `background` (-1: no display), pulses to `pulse` and plays `effect`.
struct ComboBand {
    int from;
    PlaySound effect;
    int background;
    float pulse;
    double factor;

    /// The band of `combo`: the highest one it reaches (a combo below 1 is
    /// in the lowest band).
    static const ComboBand& of(int combo);
};
