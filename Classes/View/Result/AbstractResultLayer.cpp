/*
 * Lays out what the result screens share and works out positions for their moves. The subclass's
 * bgNumber and the session's collectionId must be settled before the first onEnter, which turns
 * both into pictures. The framePosition helpers move nothing: they return the position that a
 * changed frame would give, for the caller to pass to setPosition or a MoveTo.
 */
#include "View/Result/AbstractResultLayer.h"

#include "App/GameApp.h"
#include "Utils/Utils.h"

#include <cstdio>

bool AbstractResultLayer::init() {
    return AbstractViewLayer::init();
}

void AbstractResultLayer::onEnter() {
    AbstractViewLayer::onEnter();
    // A later entry must not add a second background and chestnut, nor replace the kuriSprite that
    // subclasses hold on to.
    if (laidOut_) return;
    laidOut_ = true;
    char background[32];
    std::snprintf(background, sizeof background, "res/result/bg%d.jpg", bgNumber);
    addPicture(background, {0, 0, 320, 524});
    kuriSprite =
        addPicture(CollectionCatalog::chestnutPicture(collectionKind(), session().collectionId),
                   {106, 87, 107, 107});
    kuriSprite->setName("kuriSprite");
}

CollectionKind AbstractResultLayer::collectionKind() const {
    return session().isLargeBasket ? CollectionKind::Ura : CollectionKind::Normal;
}

engine::Vec2 AbstractResultLayer::framePositionBy(engine::Node* node, float dx, float dy) {
    engine::Rect frame = getPositionFrame(node);
    frame.origin.x += dx;
    frame.origin.y += dy;
    return getPositionFrame(node, frame);
}

engine::Vec2 AbstractResultLayer::framePositionAtY(engine::Node* node, float y) {
    engine::Rect frame = getPositionFrame(node);
    frame.origin.y = y;
    return getPositionFrame(node, frame);
}

engine::Vec2 AbstractResultLayer::framePositionAtX(engine::Node* node, float x) {
    engine::Rect frame = getPositionFrame(node);
    frame.origin.x = x;
    return getPositionFrame(node, frame);
}

engine::Sprite* AbstractResultLayer::addPicture(const std::string& picture, engine::Rect frame) {
    auto sprite = makeSprite(imageString(picture));
    contentLayer->addChild(sprite);
    setPositionFrame(sprite.get(), frame);
    return sprite.get();
}
