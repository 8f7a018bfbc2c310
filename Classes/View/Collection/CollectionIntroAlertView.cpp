/*
 * Creates the normal collection's intro and builds it at once, giving nullptr when the build
 * fails.
 */
#include "View/Collection/CollectionIntroAlertView.h"

engine::RefPtr<CollectionIntroAlertView>
CollectionIntroAlertView::createIntroAlert(engine::Node* container) {
    auto intro = engine::RefPtr<CollectionIntroAlertView>::adopt(new CollectionIntroAlertView());
    if (!intro->initIntroAlert(container)) return nullptr;
    return intro;
}
