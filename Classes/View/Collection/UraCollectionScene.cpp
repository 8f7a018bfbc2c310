/*
 * Fills in the hooks CollectionScreen leaves open for the hidden collection: a fixed background
 * carrying the shared basket grid and title button, and a card and intro that take the screen
 * itself as container.
 */
#include "View/Collection/UraCollectionScene.h"

#include "Utils/Utils.h"
#include "View/Collection/UraCollectionAlert.h"
#include "View/Collection/UraCollectionIntroAlert.h"

void UraCollectionScene::layOut() {
    auto bg = makeSprite(imageString("res/collection/bg_ura.jpg"));
    contentLayer->addChild(bg);
    setPositionFrame(bg, {0, 0, 320, 524});
    addBaskets(contentLayer);
    addTitleButton();
}

engine::RefPtr<BoundView> UraCollectionScene::createCard(const CollectionEntry& entry) {
    return UraCollectionAlert::createAlert(entry, this);
}

engine::RefPtr<BoundView> UraCollectionScene::createIntro() {
    return UraCollectionIntroAlert::createIntroAlert(this);
}
