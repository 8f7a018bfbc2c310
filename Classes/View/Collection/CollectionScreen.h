#pragma once

#include "View/Collection/CollectionCatalog.h"
#include "View/UI/AbstractViewLayer.h"
#include "View/UI/BoundView/BoundViewDelegate.h"

class BoundView;

/// What both collection screens share: the catalogue of their kind, read as
/// the screen is built; the layout, made once when the screen first comes on
/// stage; the intro on the first visit (its flag stored as it shows); a
/// chestnut's card, opened by its tag; the title button; popups that any of
/// their buttons closes.
class CollectionScreen : public AbstractViewLayer, public BoundViewDelegate {
public:
    const char* typeName() const override { return "CollectionScreen"; }

    /// The screen base, then the catalogue.
    bool init() override;
    /// Lays the screen out by what is owned now, on the first entry only.
    void onEnter() override;
    /// The intro on the first visit; its flag is stored as it shows.
    void onEnterTransitionDidFinish() override;

    /// A chestnut of the grid: opens the card of the entry numbered by the tag.
    void onClickKuri(engine::Ref* sender);
    /// Back to the title screen.
    void onClickTitle(engine::Ref* sender);

    void didShowBoundView(BoundView*) override {}
    /// Any button of a popup closes it.
    void didClickBoundView(BoundView* view, engine::Ref* sender) override;
    /// A closed popup goes, whatever closed it.
    void didCloseBoundView(BoundView* view, int index) override;

protected:
    explicit CollectionScreen(CollectionKind kind) : kind_(kind) {}

    /// Builds what the screen shows; called once, from the first onEnter.
    virtual void layOut() = 0;
    /// Where the intro and the cards go.
    virtual engine::Node* popupParent() = 0;
    /// The card of `entry`, or nullptr when it cannot be built.
    virtual engine::RefPtr<BoundView> createCard(const CollectionEntry& entry) = 0;
    /// The intro, or nullptr when it cannot be built.
    virtual engine::RefPtr<BoundView> createIntro() = 0;

    /// Adds the basket grid of the catalogue to `parent`, by what is owned now.
    void addBaskets(engine::Node* parent);
    /// Adds the button back to the title screen.
    void addTitleButton();
    /// Whether the entry numbered `id` of this collection is owned.
    bool owns(int id) const;

    const CollectionCatalog& catalog() const { return catalog_; }

private:
    CollectionKind kind_;
    CollectionCatalog catalog_;
    bool laidOut_ = false;
};
