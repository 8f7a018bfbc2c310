#pragma once

#include "View/Result/AbstractResultLayer.h"
#include "View/Result/PricePlates.h"
#include "View/UI/Screen.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"

#include <array>

/// The second result screen: the catch by chestnut kind on five plates that
/// slide in from the left one after another (arriving 0.4, 0.8, 1.2, 1.6 and
/// 2.0 s after the entry transition, each with "don.mp3"), while the earned
/// chestnut falls through the screen. It hands over to the summary screen
/// 2.7 s after its entry transition. Not interactive.
class Result1Scene : public AbstractResultLayer {
public:
    friend struct Screen<Result1Scene>;
    const char* typeName() const override { return "Result1Scene"; }

    bool init() override;
    /// The common layout, then the five plates off the left edge and the
    /// chestnut above the top edge.
    void onEnter() override;
    /// The base (the banner), then the chestnut's fall and the plates.
    void onEnterTransitionDidFinish() override;

private:
    Result1Scene() = default;

    void priceMove();
    void didFallKuri();
    void delay();

    /// Rows 0 to 4: rare, silver, normal, miss and dummy plates.
    std::array<engine::LayerColor*, PricePlates::kRows> plates{};
    /// The row of the next plate to slide in.
    int nextPlate = 0;
};
