/*
 * Creates a UraCollectionAlert and lays it out for the entry in one call; a failed build gives
 * nullptr, which callers must check.
 */
#include "View/Collection/UraCollectionAlert.h"

engine::RefPtr<UraCollectionAlert> UraCollectionAlert::createAlert(const CollectionEntry& entry,
                                                                   engine::Node* container) {
    auto card = engine::RefPtr<UraCollectionAlert>::adopt(new UraCollectionAlert());
    if (!card->initWithData(entry, container)) return nullptr;
    return card;
}
