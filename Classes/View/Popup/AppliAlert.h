#pragma once

#include "View/UI/BoundView/BoundView.h"

/// The popup that offers the app list: its picture is the app-list button
/// (tag 1), with a close button (tag 3, also pressed by back) below. Both report to the delegate
/// through BoundView::onClick, so the delegate's didCloseBoundView receives
/// 1 or 3 as the index.
class AppliAlert : public BoundView {
public:
    static constexpr int kAppliTag = 1;
    static constexpr int kCloseTag = 3;

    /// A built popup, or nullptr when its build fails.
    static engine::RefPtr<AppliAlert> createAppliAlert();
    const char* typeName() const override { return "AppliAlert"; }

    /// The popup base, then the two buttons; the base's result.
    bool init() override;

protected:
    AppliAlert() = default;
};
