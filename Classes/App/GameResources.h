#pragma once

/// The splash screen's picture, relative to the resource root: the desktop
/// program shows it before the game is loaded, the splash screen after.
inline constexpr const char* kSplashPicture = "res/splash.png";

/// Files every launch of the game reads, relative to the resource root: a
/// root without them is not the game's, and the programs refuse it at start.
inline constexpr const char* kGameResources[] = {
    kSplashPicture,
    "fonts/Marker Felt.ttf",
    "data/collection_data.plist",
};
