/*
 * Lays out the intro's picture and OK button on the popup base, and passes the button's click on
 * to onClick.
 */
#include "View/Collection/CollectionIntro.h"

#include "Utils/Utils.h"
#include "View/UI/ButtonEx.h"
#include "engine/node/Sprite.h"

bool CollectionIntro::initIntroAlert(engine::Node* host) {
    if (!initBoundView(host)) return false;
    engine::Size panel = boundLayer->contentSize();

    auto picture = engine::Sprite::create(imageString(picture_));
    boundLayer->addChild(picture);
    // In a 320 x 480 panel this is x = 20, y = 42.5, slightly above the middle because 395 exceeds
    // the drawn height.
    setPositionFrame(picture, {(panel.width - 280) / 2, (panel.height - 395) / 2, 280, 370});

    auto ok = ButtonEx::create(
        imageString("res/collection/btn_ok.png"), {}, nullptr,
        [this](engine::Ref* sender) { onClick(sender); }, ButtonSeClick);
    ok->setTag(0);
    ok->setName("okButton");
    boundLayer->addChild(menuAtOrigin(ok.get()));
    setPositionFrame(ok, {140, 345, 144, 54});
    return true;
}
