#pragma once

#include "View/UI/BoundView/BoundView.h"

/// The play screen's pause popup: retry (tag 0), title (tag 1) and close
/// (tag 2, also pressed by back), each reported to the delegate through
/// BoundView::onClick.
class PauseAlert : public BoundView {
public:
    /// A built popup, or nullptr when its build fails.
    static engine::RefPtr<PauseAlert> create();
    ~PauseAlert() override;
    const char* typeName() const override { return "PauseAlert"; }

    /// The popup base, then the three buttons; the base's result.
    bool init() override;

protected:
    PauseAlert() = default;
};
