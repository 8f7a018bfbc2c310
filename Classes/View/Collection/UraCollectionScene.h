#pragma once

#include "View/Collection/CollectionScreen.h"
#include "View/UI/Screen.h"
#include "engine/node/Scene.h"

/// The hidden collection (large-basket plays): the same basket grid as the
/// normal collection on one fixed page, without scrolling, arrows or the
/// old man. Entries past the first twelve lie off the screen.
class UraCollectionScene : public CollectionScreen {
public:
    friend struct Screen<UraCollectionScene>;
    const char* typeName() const override { return "UraCollectionScene"; }

protected:
    /// Background, baskets and title button.
    void layOut() override;
    /// The screen itself, over its content layer.
    engine::Node* popupParent() override { return this; }
    engine::RefPtr<BoundView> createCard(const CollectionEntry& entry) override;
    engine::RefPtr<BoundView> createIntro() override;

private:
    UraCollectionScene() : CollectionScreen(CollectionKind::Ura) {}
};
