#pragma once

/// Screen metrics beyond the 320 x 480 design.
class Utils1 {
public:
    /// Extra height above the design, in design units: always 0, as no
    /// supported screen is taller than the design.
    static float getScreenPaddingY() { return 0; }
};
