#pragma once

#include "View/UI/BoundView/BoundView.h"

#include <string>

/// The intro popup a collection screen shows on its first visit: one
/// picture and an OK button (tag 0) reported through BoundView::onClick.
/// CollectionIntroAlertView and UraCollectionIntroAlert are this popup with
/// their collection's picture.
class CollectionIntro : public BoundView {
public:
    const char* typeName() const override { return "CollectionIntro"; }

    /// Builds the popup over `container` with its picture and OK button;
    /// false when the popup base cannot be built.
    bool initIntroAlert(engine::Node* container);

protected:
    /// `picture` is the intro's picture before imageString.
    explicit CollectionIntro(std::string picture) : picture_(std::move(picture)) {}

private:
    std::string picture_;
};
