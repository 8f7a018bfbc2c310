#pragma once

#include "Model/MonthResultData.h"

/// What one play hands to the result screens, and the results to the
/// collections: the play's tally, the collection entry it earned and the
/// basket it was played with. GameApp keeps the current one; the screen
/// table hands it to every screen it builds.
struct Session {
    /// The tally of the current (or last finished) harvest.
    MonthResultData monthResultData;
    /// Number of the collection entry the last harvest awarded.
    int collectionId = 0;
    /// The current play uses the large basket.
    bool isLargeBasket = false;
};
