#pragma once

/// Files every launch of the game reads, relative to the resource root: a
/// root without them is not the game's, and the programs refuse it at start.
inline constexpr const char* kGameResources[] = {
    "res/splash.png",
    "fonts/Marker Felt.ttf",
    "data/collection_data.plist",
};
