#pragma once

#include "View/Collection/CollectionCatalog.h"
#include "View/UI/AbstractViewLayer.h"
#include "View/UI/BoundView/BoundViewDelegate.h"
#include "engine/node/Scene.h"

/// The hidden collection (large-basket plays): the same basket grid as the
/// normal collection on one fixed page, without scrolling, arrows or the
/// old man. Entries past the first twelve lie off the screen.
class UraCollectionScene : public AbstractViewLayer, public BoundViewDelegate {
public:
    /// A built screen, or nullptr when its build fails.
    static engine::RefPtr<UraCollectionScene> create();
    /// A new scene holding one new screen (nullptr when it fails to build).
    static engine::RefPtr<engine::Scene> scene();
    const char* typeName() const override { return "UraCollectionScene"; }

    /// The screen base, then the hidden catalogue.
    bool init() override;
    /// Lays out background, baskets and title button by what is owned now.
    void onEnter() override;
    /// The hidden intro on the first visit; its flag is stored as it shows.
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

private:
    UraCollectionScene() = default;

    CollectionCatalog catalog_;
    bool laidOut_ = false;
};
