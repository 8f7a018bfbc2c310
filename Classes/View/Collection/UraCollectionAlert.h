#pragma once

#include "View/Collection/CollectionCard.h"

/// The hidden collection's entry card.
class UraCollectionAlert : public CollectionCard {
public:
    /// A card for `entry` over `container`, or nullptr when it cannot be built.
    static engine::RefPtr<UraCollectionAlert> createAlert(const CollectionEntry& entry,
                                                          engine::Node* container);
    const char* typeName() const override { return "UraCollectionAlert"; }

protected:
    UraCollectionAlert() : CollectionCard(CollectionKind::Ura) {}
};
