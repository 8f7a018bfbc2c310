/*
 * Builds a button from one picture, or from a bare size when the name is empty, and routes each
 * press through on_click. The create functions fill in the callback and sound type before building
 * the images.
 */
#include "View/UI/ButtonEx.h"

#include "App/GameApp.h"
#include "Utils/Utils.h"
#include "engine/node/Layer.h"

namespace {
constexpr engine::Color3B kPressedGrey{166, 166, 166};
}

// The base gets a handler that reads callback at press time, so a callback replaced later takes
// effect at the next press.
ButtonEx::ButtonEx() : MenuItemSprite([this](engine::Ref* sender) { on_click(sender); }) {}

engine::RefPtr<ButtonEx> ButtonEx::create(const std::string& name, engine::Rect frame,
                                          engine::Ref* owner, Callback callback,
                                          ButtonSeType seType) {
    auto button = engine::RefPtr<ButtonEx>::adopt(new ButtonEx());
    if (owner) button->owner = owner;
    if (callback) button->callback = std::move(callback);
    button->seType = seType;
    button->customInitWithNormalSprite(name, frame);
    return button;
}

engine::RefPtr<ButtonEx> ButtonEx::create(const std::string& name, Callback callback,
                                          ButtonSeType seType, engine::Rect frame) {
    return create(name, frame, nullptr, std::move(callback), seType);
}

bool ButtonEx::customInitWithNormalSprite(const std::string& name, engine::Rect frame) {
    if (name.empty()) {
        auto area = engine::LayerColor::create({0, 0, 0, 0}, frame.size);
        // Sized to the frame so that there is an area to press; no pressed or disabled image is
        // set, so disabledImage() may have nothing to return and callers check it.
        setNormalImage(area);
        return true;
    }
    auto normal = makeSprite(name);
    // Three separate sprites, because a tint belongs to the sprite. The disabled look starts out
    // the same grey as the pressed one, and a creator can recolour it alone through
    // disabledImage().
    auto pressed = makeSprite(name);
    auto disabled = makeSprite(name);
    pressed->setColor(kPressedGrey);
    disabled->setColor(kPressedGrey);
    setNormalImage(normal);
    setSelectedImage(pressed);
    setDisabledImage(disabled);
    return normal->texture() != nullptr;
}

void ButtonEx::on_click(engine::Ref* sender) {
    // The sound comes before the callback, which may switch screens. Without a game instance the
    // press is silent but still reaches the callback.
    if (seType == ButtonSeClick)
        if (GameApp* game = GameApp::getInstance()) game->playSoundEffect(GameSound::Click);
    if (callback) callback(sender);
}
