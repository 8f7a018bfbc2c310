/*
 * Builds a one-button popup, centred across the bound layer of a given host: a picture and an OK
 * button whose press goes to onClick.
 */
#include "View/Popup/UraCollectionGetAlert.h"

#include "Utils/Utils.h"
#include "View/UI/ButtonEx.h"
#include "engine/node/Menu.h"

engine::RefPtr<UraCollectionGetAlert>
UraCollectionGetAlert::createIntroAlert(engine::Node* container) {
    auto alert = engine::RefPtr<UraCollectionGetAlert>::adopt(new UraCollectionGetAlert());
    if (!alert->initIntroAlert(container)) return nullptr;
    return alert;
}

bool UraCollectionGetAlert::initIntroAlert(engine::Node* host) {
    // The base comes first because the lines below measure and fill boundLayer; when it refuses
    // the host, createIntroAlert drops the half-built popup and returns nullptr.
    if (!initBoundView(host)) return false;
    engine::Size size = boundLayer->contentSize();
    auto background = makeSprite(imageString("res/popup/bg_ura_small.png"));
    boundLayer->addChild(background);
    setPositionFrame(background.get(), {(size.width - 269) / 2, (size.height - 256) / 2, 269, 231});
    auto ok = ButtonEx::create(imageString("res/popup/btn_ok_small.png"),
                               [this](engine::Ref* sender) { onClick(sender); }, ButtonSeClick, {});
    ok->setTag(kOkTag);
    ok->setName("okButton");
    boundLayer->addChild(menuAtOrigin(ok.get()));
    setPositionFrame(ok.get(), {112, 299, 96, 32});
    return true;
}
