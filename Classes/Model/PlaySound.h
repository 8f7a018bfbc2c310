#pragma once

/// The play screen's own effects, "sound_play/<id>.mp3": what each number
/// is played for.
enum class PlaySound : int {
    Voice = 0,        // the old man's voice as he rises
    Start = 1,        // the opening balloon pops up
    QuotaReached = 2, // the month's money has reached its quota
    MonthCleared = 3, // the old man announces the next month
    DummyCaught = 4,  // a fake landed in the basket
    OverRipeCaught = 5,
    RareCaught = 6,
    Combo1 = 7,       // combo 1 or 2
    Combo3 = 8,       // combo 3 to 5
    Combo6 = 9,       // combo 6 and 7
    Combo8 = 10,      // combo 8 and 9
    Combo10 = 11,     // combo 10 to 14
    Combo15 = 12,     // combo 15 and more
    MonthFailed = 13, // the quota was missed: the ending begins
    EndVoice = 14,    // the old man rises for the ending
    EndChestnut = 15, // the last chestnut flies off
    Grow = 16,        // a chestnut is put on the tree or regrows
    Fling = 17,       // the three fling effects, one drawn at random
    FlingHigh = 18,
    FlingLow = 19,
};

/// Effects 0 to 18 are preloaded at the start of a play; 19 loads on first play.
inline constexpr int kPreloadedPlaySounds = 19;
inline constexpr int kPlaySoundCount = 20;
