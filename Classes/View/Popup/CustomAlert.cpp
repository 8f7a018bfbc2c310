#include "View/Popup/CustomAlert.h"

#include "Utils/Utils.h"
#include "View/UI/ButtonEx.h"
#include "engine/node/Menu.h"

namespace {
// The OK button's picture is loaded under its plain name.
constexpr const char* kOkPicture = "res/popup/btn_ok_small.png";
constexpr engine::Rect kOkFrame{112, 299, 96, 32};
// The second button sits in the free band of the picture above OK, in the
// proportions of its 144 x 54 picture.
constexpr engine::Rect kSecondFrame{100, 250, 120, 45};
} // namespace

engine::RefPtr<CustomAlert> CustomAlert::createBtn(const std::string& picture) {
    auto alert = engine::RefPtr<CustomAlert>::adopt(new CustomAlert());
    if (!alert->initCustomAlert(picture)) return nullptr;
    return alert;
}

bool CustomAlert::initCustomAlert(const std::string& picture) {
    if (!BoundView::init()) return false;
    engine::Rect box = contentLayer->boundingBox();
    float w = box.size.width, h = box.size.height;
    auto background = makeSprite(imageString("res/popup/bg_small.png"));
    boundLayer->addChild(background);
    setPositionFrame(background.get(), {(w - 269) / 2, (h - 256) / 2, 269, 231});
    addButton(kOkPicture, kOkFrame, kOkTag);
    if (!picture.empty()) addButton(picture, kSecondFrame, kSecondTag);
    return true;
}

void CustomAlert::addButton(const std::string& picture, engine::Rect frame, int tag) {
    auto button = ButtonEx::create(picture, [this](engine::Ref* sender) { onClick(sender); },
                                   ButtonSeClick, {});
    button->setTag(tag);
    if (tag == kOkTag) button->setName("okButton");
    boundLayer->addChild(menuAtOrigin(button.get()));
    setPositionFrame(button, frame);
}
