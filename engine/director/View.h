#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <string>

namespace engine {

/// The surface the game is shown on: its real size in pixels (the frame)
/// and the design resolution mapped into it with the show-all policy
/// (uniform scale, bars where the aspect ratio differs).
class View : public Ref {
public:
    static RefPtr<View> create(std::string name, Size frameSize = {640, 960});

    const std::string& name() const { return name_; }
    void setFrameSize(Size pixels) { frameSize_ = pixels; }
    Size frameSize() const { return frameSize_; }
    void setDesignResolution(Size design) { design_ = design; }
    Size designResolution() const { return design_; }

    /// Pixels per design unit under show-all.
    float viewScale() const;
    /// Where the design area lands in the frame, in pixels, origin top-left.
    Rect viewport() const;
    /// Frame pixel (origin top-left, y down) to design point (origin
    /// bottom-left, y up).
    Vec2 frameToDesign(Vec2 pixel) const;

private:
    View(std::string name, Size frameSize);
    std::string name_;
    Size frameSize_;
    Size design_{320, 480};
};

} // namespace engine
