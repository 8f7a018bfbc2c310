#pragma once

#include "View/UI/BoundView/BoundView.h"

#include <string>

/// A small bouncing popup: its picture ("res/popup/bg_small.png") and an OK
/// button (tag 0, also pressed by back). Given a picture name, it also shows that picture as a
/// second button (tag 1) inside its own picture, above the OK button. Both
/// report to the delegate through BoundView::onClick.
class CustomAlert : public BoundView {
public:
    static constexpr int kOkTag = 0;
    static constexpr int kSecondTag = 1;

    /// A built popup with `picture` (a name as loaded, usually from
    /// imageString; empty for none) as its second button, or nullptr when
    /// its build fails.
    static engine::RefPtr<CustomAlert> createBtn(const std::string& picture);
    const char* typeName() const override { return "CustomAlert"; }

    /// The popup base, the picture, the OK button and the second button.
    bool initCustomAlert(const std::string& picture);

protected:
    CustomAlert() = default;

private:
    void addButton(const std::string& picture, engine::Rect frame, int tag);
};
