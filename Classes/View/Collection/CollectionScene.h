#pragma once

#include "View/Collection/CollectionCatalog.h"
#include "View/UI/AbstractViewLayer.h"
#include "View/UI/BoundView/BoundViewDelegate.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/ui/ScrollView.h"

/// The normal collection: the catalogue's entries as baskets, twelve to a
/// page on sideways paged scrolling; an owned entry's chestnut opens its
/// card, an unowned one shows a dummy. The old man stands in the corner
/// once every entry is owned. The intro shows on the first visit.
class CollectionScene : public AbstractViewLayer,
                        public BoundViewDelegate,
                        public engine::ScrollViewListener {
public:
    /// A built screen, or nullptr when its build fails.
    static engine::RefPtr<CollectionScene> create();
    /// A new scene holding one new screen (nullptr when it fails to build).
    static engine::RefPtr<engine::Scene> scene();
    ~CollectionScene() override;
    const char* typeName() const override { return "CollectionScene"; }

    /// The screen base, then the catalogue.
    bool init() override;
    /// Lays out the grid by what is owned now: background, old man, baskets,
    /// arrows, title button, then the scroll area over them.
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

    /// Both arrows hide while the grid moves.
    void scrollViewDidScroll(engine::ScrollView* view) override;
    /// At rest the arrows show where there is a page to go to.
    void scrollViewDidStop(engine::ScrollView* view) override;

private:
    CollectionScene() = default;

    int pageCount_ = 0;
    engine::ScrollView* scrollArea_ = nullptr;
    CollectionCatalog catalog_;
    engine::Sprite* leftArrow_ = nullptr;
    engine::Sprite* rightArrow_ = nullptr;
    bool laidOut_ = false;
};
