/*
 * Builds a dimmed, touch-blocking layer with a panel of title, message and buttons, and turns the
 * way it goes away into a single call of the answer callback. Both ways out, press() and onExit(),
 * test and set answered_ before calling back, so whichever comes first wins. Dialogs on stage sit
 * in a shared list that onEnter() and onExit() keep up to date and top() reads.
 */
#include "engine/ui/ModalDialog.h"

#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/render/Texture.h"
#include "engine/touch/Touch.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// On stage, the last shown last.
std::vector<ModalDialog*>& onStage() {
    // Plain pointers that keep no dialog alive: an entry goes in at onEnter() and comes out at
    // onExit().
    static std::vector<ModalDialog*> dialogs;
    return dialogs;
}

constexpr Color4B kDim{0, 0, 0, 150};
constexpr Color4B kPanel{255, 248, 232, 255};
constexpr Color4B kButton{122, 72, 36, 255};
constexpr Color4B kButtonPressed{84, 46, 20, 255};
constexpr Color3B kText{60, 36, 18};
constexpr Color3B kButtonText{255, 255, 255};
constexpr float kPanelWidth = 272, kMargin = 14, kButtonHeight = 36, kGap = 8;
constexpr float kTitleSize = 17, kMessageSize = 15, kButtonSize = 14;

RefPtr<Label> text(const std::string& s, float size, Size box, TextHAlign align, Color3B colour) {
    auto label = Label::createWithSystemFont(s, "", size, box, align, TextVAlign::Center);
    label->setColor(colour);
    return label;
}

// A button's look: a filled box with its label centred on it.
RefPtr<LayerColor> buttonLook(const std::string& caption, Size size, Color4B fill) {
    auto look = LayerColor::create(fill, size);
    auto label = text(caption, kButtonSize, size, TextHAlign::Center, kButtonText);
    label->setPosition(size.width / 2, size.height / 2);
    look->addChild(label);
    return look;
}

} // namespace

ModalDialog::ModalDialog(std::function<void(int)> answer) : answer_(std::move(answer)) {}

RefPtr<ModalDialog> ModalDialog::create(const AlertRequest& request, Size design,
                                        std::function<void(int)> answer) {
    auto dialog = RefPtr<ModalDialog>::adopt(new ModalDialog(std::move(answer)));
    dialog->build(request, design);
    return dialog;
}

void ModalDialog::build(const AlertRequest& request, Size design) {
    setContentSize(design);
    setName("dialog");
    // Nothing below hears a touch while the dialog shows.
    auto blocker = TouchListenerOneByOne::create();
    blocker->swallowTouches = true;
    // Claims a touch wherever it lands, with no bounds test. Listeners inside the panel still get
    // theirs, since the dispatcher serves children drawn above a node before the node itself.
    blocker->onBegan = [](const Touch&) { return true; };
    addTouchListener(blocker);
    addChild(LayerColor::create(kDim, design));

    const float inner = kPanelWidth - 2 * kMargin;
    auto title = request.title.empty()
                     ? nullptr
                     : text(request.title, kTitleSize, {inner, 28}, TextHAlign::Center, kText);
    // The message's box grows with its lines (measured by the rasteriser).
    auto message = text(request.message, kMessageSize, {inner, 0}, TextHAlign::Center, kText);
    // The texture must exist before its height can be read below; without one the message box
    // falls back to 24 units.
    message->updateTexture();
    const float messageHeight =
        std::max(24.0f, message->texture() ? message->texture()->contentSize().height : 0.0f);
    message->setDimensions({inner, messageHeight});

    buttonCount_ = static_cast<int>(request.buttons.size());
    // Two buttons share a row; more stack.
    const bool row = buttonCount_ <= 2;
    // One or two buttons make one row, three make three rows, and none makes no row.
    const int rows = row ? (buttonCount_ > 0 ? 1 : 0) : buttonCount_;
    const float buttonsHeight = rows * kButtonHeight + std::max(0, rows - 1) * kGap;
    // With a title, a 24-unit message and two buttons this is 14 + 36 + 24 + 16 + 36 + 14 = 140.
    const float height =
        kMargin + (title ? 28 + kGap : 0) + messageHeight + kGap * 2 + buttonsHeight + kMargin;

    auto panel = LayerColor::create(kPanel, {kPanelWidth, height});
    panel->setPosition((design.width - kPanelWidth) / 2, (design.height - height) / 2);
    addChild(panel);
    // Upper edge of the space still free, counted from the panel's bottom; it moves down as the
    // title and then the message are placed.
    float y = height - kMargin;
    if (title) {
        title->setPosition(kPanelWidth / 2, y - 14);
        panel->addChild(title);
        y -= 28 + kGap;
    }
    message->setPosition(kPanelWidth / 2, y - messageHeight / 2);
    panel->addChild(message);

    auto menu = Menu::create();
    panel->addChild(menu);
    // The inner width is 244, so two buttons get (244 - 8) / 2 = 118 each, while a lone or stacked
    // one takes all 244.
    const float width = row && buttonCount_ == 2 ? (inner - kGap) / 2 : inner;
    for (int i = 0; i < buttonCount_; ++i) {
        const std::string& caption = request.buttons[static_cast<size_t>(i)];
        Size size{width, kButtonHeight};
        auto item = MenuItemSprite::create(buttonLook(caption, size, kButton).get(),
                                           buttonLook(caption, size, kButtonPressed).get(), nullptr,
                                           [this, i](Ref*) { press(i); });
        item->setName("dialog-button");
        // Two buttons of 118 centre on x = 73 and x = 199, which leaves the margin of 14 at both
        // sides.
        float x = row ? kMargin + width / 2 + i * (width + kGap) : kPanelWidth / 2;
        // Three stacked buttons have their tops at 138, 94 and 50, so the last one ends on the
        // bottom margin.
        float top = kMargin + buttonsHeight - (row ? 0 : i * (kButtonHeight + kGap));
        item->setPosition(x, top - kButtonHeight / 2);
        menu->addChild(item);
    }
}

void ModalDialog::press(int index) {
    if (answered_) return;
    // Set before removeFromParent(), since the onExit() it leads to would otherwise answer -1
    // first.
    answered_ = true;
    // Without buttons, back() passes -1 and accept() passes 0; both come out as -1 here.
    int answer = index >= 0 && index < buttonCount_ ? index : -1;
    // Kept alive for the answer: removing it releases the parent's reference.
    RefPtr<ModalDialog> self(this);
    auto done = std::move(answer_);
    removeFromParent();
    if (done) done(answer);
}

ModalDialog* ModalDialog::top() {
    return onStage().empty() ? nullptr : onStage().back();
}

void ModalDialog::onEnter() {
    Layer::onEnter();
    onStage().push_back(this);
}

void ModalDialog::onExit() {
    auto& dialogs = onStage();
    // Erases by value, not from the end, since an older dialog may leave before a newer one.
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), this), dialogs.end());
    Layer::onExit();
    if (answered_) return;
    answered_ = true;
    if (auto done = std::move(answer_)) done(-1);
}

} // namespace engine
