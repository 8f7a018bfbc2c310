/*
 * Lays out a short text on a dark strip near the bottom of the design area, then hands its whole
 * lifetime to one action sequence: wait, fade, remove. The label is measured first, because the
 * strip's height follows from it.
 */
#include "engine/ui/Notice.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/node/Label.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr Color4B kStrip{40, 26, 14, 220};
constexpr Color3B kText{255, 255, 255};
constexpr float kWidth = 280, kMargin = 10, kBottom = 64, kTextSize = 14;

} // namespace

RefPtr<Notice> Notice::create(const std::string& text, Size design) {
    auto notice = RefPtr<Notice>::adopt(new Notice());
    notice->build(text, design);
    return notice;
}

void Notice::build(const std::string& text, Size design) {
    setName(kName);
    const float inner = kWidth - 2 * kMargin;
    auto label = Label::createWithSystemFont(text, "", kTextSize, {inner, 0}, TextHAlign::Center,
                                             TextVAlign::Center);
    label->setColor(kText);
    label->updateTexture();
    float textHeight = label->texture() ? label->texture()->contentSize().height : kTextSize;
    // Two lines at most: a long text is the note's own fault, not the screen's.
    textHeight = std::min(textHeight, 2.5f * kTextSize);
    // The cap is 2.5 * 14 = 35, so the strip is at most 35 + 2 * 10 = 55 high; rounding up keeps
    // the box from being shorter than the measured text.
    label->setDimensions({inner, std::ceil(textHeight)});
    const float height = std::ceil(textHeight) + 2 * kMargin;
    auto strip = LayerColor::create(kStrip, {kWidth, height});
    strip->setPosition((design.width - kWidth) / 2, kBottom);
    label->setPosition(kWidth / 2, height / 2);
    strip->addChild(label);
    addChild(strip);
    setContentSize(design);
    // The steps run in order, so removal comes only after the fade has ended.
    runAction(Sequence::create({
        DelayTime::create(kShowSeconds),
        FadeTo::create(kFadeSeconds, 0),
        CallFunc::create([this] { removeFromParent(); }),
    }));
}

} // namespace engine
