#pragma once

#include "View/Collection/CollectionIntro.h"

/// The hidden collection screen's intro, shown on its first visit.
class UraCollectionIntroAlert : public CollectionIntro {
public:
    /// The intro over `container`, or nullptr when it cannot be built.
    static engine::RefPtr<UraCollectionIntroAlert> createIntroAlert(engine::Node* container);
    const char* typeName() const override { return "UraCollectionIntroAlert"; }

protected:
    UraCollectionIntroAlert() : CollectionIntro("res/collection/bg_ura_intro.jpg") {}
};
