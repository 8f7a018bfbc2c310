#pragma once

/// The application's effects outside the play screen, by what each is for
/// (GameApp::playSoundEffect; files in "sound/").
enum class GameSound : int {
    Click = 0, // "click.mp3": a button press
    Cut0 = 1,  // "kuri_cut_0.mp3" to "kuri_cut_2.mp3": no screen plays them
    Cut1 = 2,
    Cut2 = 3,
    Fly = 4,    // "kuri_fly.mp3": a chestnut thrown off the top
    Fall = 5,   // "kuri_fall.mp3"
    Split = 6,  // "kuri_split.mp3": the shells open
    Get = 7,    // "kuri_get.mp3": an entry earned
    Land = 8,   // "kuri_land.mp3"
    Money = 9,  // "money.mp3"
    Oyaji = 10, // "oyaji.mp3": no screen plays it
    Don = 11,   // "don.mp3": a price plate arrives
    EndVoice = 12,
};
