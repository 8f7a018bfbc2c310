/*
 * Builds the app list popup's two buttons from a table and routes both presses through the base's
 * onClick, told apart by their tags.
 */
#include "View/Popup/AppliAlert.h"

#include "Utils/Utils.h"
#include "View/UI/ButtonEx.h"
#include "engine/node/Menu.h"

namespace {

struct Button {
    const char* picture;
    engine::Rect frame;
    // Kept in the table because the tags are 1 and 3, not the positions 0 and 1.
    int tag;
};
constexpr Button kButtons[] = {
    {"res/result/appli/btn_appli.png", {24, 203, 272, 110}, AppliAlert::kAppliTag},
    {"res/result/appli/btn_close.png", {103, 333, 113, 63}, AppliAlert::kCloseTag},
};

} // namespace

engine::RefPtr<AppliAlert> AppliAlert::createAppliAlert() {
    auto alert = engine::RefPtr<AppliAlert>::adopt(new AppliAlert());
    // A failed build is released here by the RefPtr, so callers must check for null.
    if (!alert->init()) return nullptr;
    return alert;
}

bool AppliAlert::init() {
    if (!BoundView::init()) return false;
    for (const Button& b : kButtons) {
        auto button =
            ButtonEx::create(imageString(b.picture),
                             [this](engine::Ref* sender) { onClick(sender); }, ButtonSeClick, {});
        button->setTag(b.tag);
        if (b.tag == kCloseTag) button->setName("closeButton");
        boundLayer->addChild(menuAtOrigin(button.get()));
        setPositionFrame(button, b.frame);
    }
    return true;
}
