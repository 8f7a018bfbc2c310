/*
 * Builds the hidden collection's screen, alone or inside a new scene, and fills in what its base
 * leaves open: the background with baskets and title button, the entry cards and the intro. Both
 * popups receive the screen itself as their container. A failed build comes back as nullptr, from
 * create as well as from scene.
 */
#include "View/Collection/UraCollectionScene.h"

#include "Utils/Utils.h"
#include "View/Collection/UraCollectionAlert.h"
#include "View/Collection/UraCollectionIntroAlert.h"

engine::RefPtr<UraCollectionScene> UraCollectionScene::create() {
    auto screen = engine::RefPtr<UraCollectionScene>::adopt(new UraCollectionScene());
    if (!screen->init()) return nullptr;
    return screen;
}

engine::RefPtr<engine::Scene> UraCollectionScene::scene() {
    auto screen = create();
    if (!screen) return nullptr;
    auto scene = engine::Scene::create();
    scene->addChild(screen);
    return scene;
}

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
