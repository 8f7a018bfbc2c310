/*
 * Builds the intro in two steps, so a failed initIntroAlert gives nullptr, not a half-built popup.
 */
#include "View/Collection/UraCollectionIntroAlert.h"

engine::RefPtr<UraCollectionIntroAlert>
UraCollectionIntroAlert::createIntroAlert(engine::Node* container) {
    auto intro = engine::RefPtr<UraCollectionIntroAlert>::adopt(new UraCollectionIntroAlert());
    if (!intro->initIntroAlert(container)) return nullptr;
    return intro;
}
