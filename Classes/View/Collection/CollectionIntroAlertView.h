#pragma once

#include "View/Collection/CollectionIntro.h"

/// The normal collection screen's intro, shown on its first visit.
class CollectionIntroAlertView : public CollectionIntro {
public:
    /// The intro over `container`, or nullptr when it cannot be built.
    static engine::RefPtr<CollectionIntroAlertView> createIntroAlert(engine::Node* container);
    const char* typeName() const override { return "CollectionIntroAlertView"; }

protected:
    CollectionIntroAlertView() : CollectionIntro("res/collection/bg_intro.jpg") {}
};
