/*
 * Builds the entry popup on boundLayer and runs the chestnut's one-time animation. A tap enters
 * onClickKuri, which hands the shake steps and flyKuri to shake; flyKuri ends in didOpen. From the
 * tap until didOpen, flinging_ is set and the close area is disabled, and both must be undone
 * together. closeArea_ and kuriButton_ are plain pointers to nodes held by the layer's tree.
 */
#include "View/Collection/CollectionCard.h"

#include "App/GameApp.h"
#include "Utils/Utils.h"
#include "View/UI/ButtonEx.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"

namespace {

constexpr float kShakeSeconds = 0.1f;
constexpr float kShakeUnits = 4;
constexpr int kShakes = 4;
constexpr float kFlySeconds = 0.2f;
/// Frame y the chestnut flies to: out of the top of the screen.
constexpr float kFlyToY = -320;

} // namespace

bool CollectionCard::initWithData(const CollectionEntry& entry, engine::Node* host) {
    // The popup base has to succeed first, because everything below is measured from and added to
    // boundLayer.
    if (!initBoundView(host)) return false;
    engine::Size panel = boundLayer->contentSize();

    auto card = engine::Sprite::create(imageString("res/collection/bg_confirm.png"));
    boundLayer->addChild(card);
    // In a 320 x 480 panel this gives x = 10, y = 57. The 366 exceeds the drawn height by 52, so
    // the card sits 26 units above the middle.
    setPositionFrame(card, {(panel.width - 300) / 2, (panel.height - 366) / 2, 300, 314});

    auto plate = engine::Sprite::create(
        imageString(CollectionCatalog::numberPlatePicture(kind_, entry.uid)));
    boundLayer->addChild(plate);
    // This frame and those below are fixed numbers, so they do not follow the card if the panel
    // size changes.
    setPositionFrame(plate, {20, 73, 48, 48});

    auto close = ButtonEx::create(
        "", {0, 0, 90, 90}, nullptr, [this](engine::Ref* sender) { onClick(sender); },
        ButtonSeClick);
    closeArea_ = close.get();
    closeArea_->setName("closeButton");
    boundLayer->addChild(menuAtOrigin(closeArea_));
    setPositionFrame(closeArea_, {266, 57, 90, 90});

    // The card's chestnut is the plain picture, not the density variant.
    auto kuri = ButtonEx::create(
        CollectionCatalog::chestnutPicture(kind_, entry.uid), {}, nullptr,
        [this](engine::Ref* sender) { onClickKuri(sender); }, ButtonSeNone);
    kuriButton_ = kuri.get();
    boundLayer->addChild(menuAtOrigin(kuriButton_));
    setPositionFrame(kuriButton_, {102, 93, 107, 107});

    // The texts are references into `entry`, used only while this loop runs; the labels are built
    // from them here.
    struct Text {
        const std::string& text;
        float size;
        engine::Size box;
        engine::Rect frame;
    } texts[] = {
        {entry.name, 22, {240, 30}, {35, 227, 243, 30}},
        {entry.text, 16, {240, 90}, {35, 260, 243, 90}},
    };
    for (const Text& t : texts) {
        auto label = engine::Label::createWithSystemFont(
            t.text, "", t.size, t.box, engine::TextHAlign::Center, engine::TextVAlign::Center);
        label->setColor({0, 0, 0});
        boundLayer->addChild(label);
        setPositionFrame(label, t.frame);
    }
    return true;
}

void CollectionCard::onClickKuri(engine::Ref*) {
    // A second tap would start a second shake racing the first.
    if (flinging_ || !kuriButton_) return;
    // Set before the shake starts, so a second tap finds it already set.
    flinging_ = true;
    closeArea_->setEnabled(false);
    shake(
        kShakes, kShakeSeconds, [this] { _pre_open_up(); }, [this] { _pre_open_down(); },
        [this] { flyKuri(); });
}

void CollectionCard::shiftKuri(float dy) {
    // Frame y grows downward, so adding to it lowers the chestnut: from its laid-out 93, +4 gives
    // 97 and -4 brings it back.
    engine::Rect frame = getPositionFrame(kuriButton_);
    frame.origin.y += dy;
    setPositionFrame(kuriButton_, frame);
}

// Moves down in spite of its name. It needs an equal number of _pre_open_down steps for the
// chestnut to end where it began.
void CollectionCard::_pre_open_up() {
    shiftKuri(kShakeUnits);
}

void CollectionCard::_pre_open_down() {
    shiftKuri(-kShakeUnits);
}

void CollectionCard::flyKuri() {
    if (app) app->playSoundEffect(GameSound::Fly);
    // Only y changes, so the chestnut flies straight up from wherever the shake left it.
    engine::Rect frame = getPositionFrame(kuriButton_);
    frame.origin.y = kFlyToY;
    // The flight runs on the chestnut; the card takes the next step as it ends.
    afterAction(kuriButton_,
                engine::MoveTo::create(kFlySeconds, getPositionFrame(kuriButton_, frame)),
                &CollectionCard::didOpen);
}

void CollectionCard::didOpen() {
    // The pointer is cleared along with the removal, since the node may be gone afterwards; a null
    // button also makes onClickKuri return early.
    if (kuriButton_) kuriButton_->removeFromParent();
    kuriButton_ = nullptr;
    flinging_ = false;
    closeArea_->setEnabled(true);
}
