#pragma once

#include "View/Collection/CollectionScreen.h"
#include "View/UI/Screen.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/ui/ScrollView.h"

/// The normal collection: the catalogue's entries as baskets, twelve to a
/// page on sideways paged scrolling (a swipe, the arrows, the wheel or the
/// paging keys turn the pages); an owned entry's chestnut opens its
/// card, an unowned one shows a dummy. The old man stands in the corner
/// once every entry is owned. The intro shows on the first visit.
class CollectionScene : public CollectionScreen, public engine::ScrollViewListener {
public:
    friend struct Screen<CollectionScene>;
    ~CollectionScene() override;
    const char* typeName() const override { return "CollectionScene"; }

    /// Both arrows hide while the grid moves.
    void scrollViewDidScroll(engine::ScrollView* view) override;
    /// At rest the arrows show where there is a page to go to.
    void scrollViewDidStop(engine::ScrollView* view) override;

protected:
    /// Background, old man, baskets, arrows, title button, then the scroll
    /// area over them.
    void layOut() override;
    /// The content layer.
    engine::Node* popupParent() override { return contentLayer; }
    engine::RefPtr<BoundView> createCard(const CollectionEntry& entry) override;
    engine::RefPtr<BoundView> createIntro() override;
    /// The next or previous page, as the arrows turn them.
    bool turnPage(const engine::PageRequest& request) override;

private:
    /// The arrows' touch areas, shown with the arrows.
    void addArrowButtons();
    void showArrows(bool left, bool right);
    CollectionScene() : CollectionScreen(CollectionKind::Normal) {}

    int pageCount_ = 0;
    engine::ScrollView* scrollArea_ = nullptr;
    engine::Sprite* leftArrow_ = nullptr;
    engine::Sprite* rightArrow_ = nullptr;
    engine::MenuItem* leftButton_ = nullptr;
    engine::MenuItem* rightButton_ = nullptr;
};
