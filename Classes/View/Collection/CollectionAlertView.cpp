/*
 * Creates a card and lays it out in one call; when initWithData fails, the half-built card is
 * dropped and the caller gets nullptr.
 */
#include "View/Collection/CollectionAlertView.h"

engine::RefPtr<CollectionAlertView> CollectionAlertView::createAlert(const CollectionEntry& entry,
                                                                     engine::Node* container) {
    auto card = engine::RefPtr<CollectionAlertView>::adopt(new CollectionAlertView());
    if (!card->initWithData(entry, container)) return nullptr;
    return card;
}
