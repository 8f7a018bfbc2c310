#pragma once

#include "engine/node/Menu.h"

#include <functional>
#include <string>

/// The sound a button press makes.
enum ButtonSeType {
    ButtonSeNone = 0,
    ButtonSeClick = 1,
};

/// The game's push button: a picture, darkened while pressed, that plays
/// its click (when it has one) before calling its handler.
class ButtonEx : public engine::MenuItemSprite {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    /// `name` is used as given (callers usually pass it through imageString);
    /// `frame` matters only for an empty name: an invisible touch area of
    /// the frame's size.
    static engine::RefPtr<ButtonEx> create(const std::string& name, engine::Rect frame,
                                           engine::Ref* owner, Callback callback,
                                           ButtonSeType seType);
    static engine::RefPtr<ButtonEx> create(const std::string& name, Callback callback,
                                           ButtonSeType seType, engine::Rect frame);
    const char* typeName() const override { return "ButtonEx"; }

    /// Builds the normal, pressed and disabled looks.
    bool customInitWithNormalSprite(const std::string& name, engine::Rect frame);
    /// The press: the click sound, then the handler.
    void on_click(engine::Ref* sender);

    ButtonSeType seType = ButtonSeNone;
    /// Named by the creator; kept, never used by the button.
    engine::Ref* owner = nullptr;
    Callback callback;

protected:
    ButtonEx();
};
