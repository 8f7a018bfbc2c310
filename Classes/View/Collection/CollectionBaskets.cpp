/*
 * Fills a node with one basket per catalogue entry and puts either a dummy or a chestnut button
 * over each. CollectionGrid supplies the frames; the caller supplies the ownership test and the
 * click handler.
 */
#include "View/Collection/CollectionBaskets.h"

#include "Utils/Utils.h"
#include "View/Collection/CollectionGrid.h"
#include "View/UI/AbstractViewLayer.h"

void CollectionBaskets::add(AbstractViewLayer& screen, engine::Node* parent,
                            const CollectionCatalog& catalog, CollectionKind kind,
                            const CollectionCatalog::Owned& owned,
                            const ButtonEx::Callback& onClick) {
    for (int i = 0; i < catalog.size(); ++i) {
        auto basket = makeSprite(imageString("res/collection/zaru.png"));
        basket->setContentSize({73, 51});
        parent->addChild(basket);
        screen.setPositionFrame(basket, CollectionGrid::basketFrame(i));

        // Ownership is asked by position, the same number that picks the frame, the picture and
        // the tag; the entry's uid is not read here.
        if (!owned(i)) {
            auto dummy = makeSprite(imageString("res/collection/kuri/dummy.png"));
            parent->addChild(dummy);
            screen.setPositionFrame(dummy, CollectionGrid::dummyFrame(i));
            continue;
        }
        auto button = ButtonEx::create(imageString(CollectionCatalog::chestnutPicture(kind, i)), {},
                                       nullptr, onClick, ButtonSeClick);
        // CollectionScreen::onClickKuri hands this tag to entryForTag, so it must stay the
        // catalogue position.
        button->setTag(i);
        parent->addChild(menuAtOrigin(button.get()));
        screen.setPositionFrame(button, CollectionGrid::buttonFrame(i));
    }
}
