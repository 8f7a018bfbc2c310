#pragma once

#include "View/Collection/CollectionCatalog.h"
#include "View/UI/BoundView/BoundView.h"

class ButtonEx;

/// The entry card both collection screens open: the card, the number plate,
/// the entry's chestnut, name and description, and an invisible close area
/// in the top right corner. Tapping the chestnut shakes it four times and
/// flings it off the top; the close area does nothing until it has flown.
/// CollectionAlertView and UraCollectionAlert are this card with their
/// collection's pictures.
class CollectionCard : public BoundView {
public:
    const char* typeName() const override { return "CollectionCard"; }

    /// Builds the popup over `container` and lays out the card for `entry`;
    /// false when the popup base cannot be built.
    bool initWithData(const CollectionEntry& entry, engine::Node* container);

    /// The chestnut was tapped: disable the close area and start the shake.
    /// Taps while it shakes or flies are ignored.
    void onClickKuri(engine::Ref* sender);
    /// One shake down (4 units); the shake alternates it with _pre_open_down
    /// every 0.1 s, four times.
    void _pre_open_up();
    /// One shake up.
    void _pre_open_down();
    /// After the fourth shake down: "kuri_fly.mp3" and the 0.2 s flight off
    /// the top, then didOpen.
    void flyKuri();
    /// The chestnut has flown: it goes, and the close area works again.
    void didOpen();
    /// The close area; nullptr before building.
    ButtonEx* closeArea() const { return closeArea_; }
    /// The chestnut button; nullptr once it has flown.
    ButtonEx* kuriButton() const { return kuriButton_; }

protected:
    explicit CollectionCard(CollectionKind kind) : kind_(kind) {}

private:
    /// Moves the chestnut by `dy` units down (negative: up), at once.
    void shiftKuri(float dy);

    CollectionKind kind_;
    ButtonEx* closeArea_ = nullptr;
    ButtonEx* kuriButton_ = nullptr;
    bool flinging_ = false;
};
