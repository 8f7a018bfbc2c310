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
    /// One shake down (4 units), then _pre_open_down 0.1 s later.
    void _pre_open_up();
    /// One shake up, then _pre_open_up 0.1 s later; after the fourth shake
    /// down, "kuri_fly.mp3" and the 0.2 s flight off the top, then didOpen.
    void _pre_open_down();
    /// The chestnut has flown: it goes, and the close area works again.
    void didOpen();

    /// Shakes of the chestnut since the tap.
    int shakeCount() const { return shakeCount_; }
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
    int shakeCount_ = 0;
    ButtonEx* closeArea_ = nullptr;
    ButtonEx* kuriButton_ = nullptr;
    bool flinging_ = false;
};
