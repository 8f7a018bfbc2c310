#pragma once

#include "View/UI/BoundView/BoundView.h"

/// The popup that announces a newly earned entry of the hidden collection:
/// its picture ("res/popup/bg_ura_small.png") and an OK button (tag 0)
/// that reports to the delegate through BoundView::onClick.
class UraCollectionGetAlert : public BoundView {
public:
    static constexpr int kOkTag = 0;

    /// A popup built over `container` (the screen that hosts it), or
    /// nullptr when the build fails (a null container is refused).
    static engine::RefPtr<UraCollectionGetAlert> createIntroAlert(engine::Node* container);
    const char* typeName() const override { return "UraCollectionGetAlert"; }

    /// The popup base over `container`, then the picture and the OK button.
    bool initIntroAlert(engine::Node* container);

protected:
    UraCollectionGetAlert() = default;
};
