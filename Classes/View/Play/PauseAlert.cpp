/*
 * Builds the pause popup's three buttons from a table and sends each press through the base's
 * onClick, with the button's tag telling the delegate which one it was.
 */
#include "View/Play/PauseAlert.h"

#include "Utils/Utils.h"
#include "View/UI/ButtonEx.h"
#include "engine/node/Menu.h"

namespace {

struct Button {
    const char* picture;
    engine::Rect frame;
};
constexpr int kCloseTag = 2;
// In tag order: retry, title, close.
constexpr Button kButtons[] = {
    {"res/popup/btn_retry.png", {24, 68, 272, 110}},
    {"res/popup/btn_title.png", {24, 178, 272, 110}},
    {"res/popup/btn_close.png", {24, 288, 272, 110}},
};

} // namespace

engine::RefPtr<PauseAlert> PauseAlert::create() {
    auto alert = engine::RefPtr<PauseAlert>::adopt(new PauseAlert());
    // On failure the RefPtr releases the half-built popup, and the caller gets null.
    if (!alert->init()) return nullptr;
    return alert;
}

PauseAlert::~PauseAlert() = default;

bool PauseAlert::init() {
    if (!BoundView::init()) return false;
    // The tag is the position in kButtons, and FallLayer::didCloseBoundView acts on it: 0 restarts
    // the play, 1 goes to the title and 2 resumes. Reordering the table would change what the
    // buttons do.
    for (int tag = 0; tag < static_cast<int>(std::size(kButtons)); ++tag) {
        const Button& b = kButtons[tag];
        auto button =
            ButtonEx::create(imageString(b.picture),
                             [this](engine::Ref* sender) { onClick(sender); }, ButtonSeClick, {});
        button->setTag(tag);
        if (tag == kCloseTag) button->setName("closeButton");
        auto menu = engine::Menu::createWithItem(button);
        menu->setAnchorPoint({0, 0});
        menu->setPosition(0, 0);
        boundLayer->addChild(menu);
        setPositionFrame(button, b.frame);
    }
    return true;
}
