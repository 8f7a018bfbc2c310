#pragma once

#include "View/Collection/CollectionCard.h"

/// The normal collection's entry card.
class CollectionAlertView : public CollectionCard {
public:
    /// A card for `entry` over `container`, or nullptr when it cannot be built.
    static engine::RefPtr<CollectionAlertView> createAlert(const CollectionEntry& entry,
                                                           engine::Node* container);
    const char* typeName() const override { return "CollectionAlertView"; }

protected:
    CollectionAlertView() : CollectionCard(CollectionKind::Normal) {}
};
