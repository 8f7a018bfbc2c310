/*
 * Shared helpers for picture names, sprites, buttons, scene changes and number text. makeSprite
 * and makeMenuItem take a name as it stands, so a caller wanting the density variant runs
 * imageString first. They keep no state of their own and read the director, the frame cache and
 * the file lookup at each call.
 */
#include "Utils/Utils.h"

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {
constexpr engine::Color3B kPressedGrey{166, 166, 166};
}

std::string imageString(const std::string& name) {
    const engine::View* view = engine::Director::instance().view();
    // NaN stands for "no view": it fails both width comparisons below, so such a call ends with
    // the name unchanged.
    float width = view ? view->frameSize().width : NAN;
    if (name.size() < 4) return name;
    std::string dense = name;
    dense.insert(dense.size() - 4, "@2x");
    if (width >= 320) return dense;
    // No window to measure: the name as given.
    if (!(width > 0)) return name;
    // A narrow window asks for the plain picture; the tree ships most
    // pictures only at two pixels a unit, which draw at the same size.
    if (engine::FileUtils::instance().isFileExist(name)) return name;
    return engine::FileUtils::instance().isFileExist(dense) ? dense : name;
}

engine::RefPtr<engine::Sprite> makeSprite(const std::string& name) {
    if (auto* frame = engine::SpriteFrameCache::instance().spriteFrameByName(name))
        return engine::Sprite::createWithSpriteFrame(frame);
    return engine::Sprite::create(name);
}

engine::RefPtr<engine::MenuItemSprite> makeMenuItem(const std::string& name,
                                                    engine::MenuItem::Callback callback) {
    // Each look needs its own sprite, as the tint is set on the sprite and would otherwise grey
    // the normal look too.
    auto normal = makeSprite(name);
    auto pressed = makeSprite(name);
    auto disabled = makeSprite(name);
    pressed->setColor(kPressedGrey);
    disabled->setColor(kPressedGrey);
    return engine::MenuItemSprite::create(normal, pressed, disabled, std::move(callback));
}

engine::RefPtr<engine::Menu> menuAtOrigin(engine::MenuItem* item) {
    auto menu = engine::Menu::createWithItem(item);
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    return menu;
}

void transitScene(engine::RefPtr<engine::Scene> scene) {
    engine::Director::instance().replaceScene(std::move(scene), engine::TransitionKind::Fade);
}

std::string FormatWithCommas(int value) {
    // The magnitude in 64 bits: the most negative int has no int magnitude.
    int64_t n = value < 0 ? -static_cast<int64_t>(value) : value;
    std::string text;
    char group[16];
    do {
        // Groups come off the low end and go in front. For 1234567 the text grows "567",
        // "234,567", "1,234,567"; a group with more digits above it is zero-padded, so 1005 gives
        // "1,005".
        int g = static_cast<int>(n % 1000);
        n /= 1000;
        if (text.empty())
            std::snprintf(group, sizeof group, n == 0 ? "%d" : "%03d", g);
        else
            std::snprintf(group, sizeof group, n == 0 ? "%d," : "%03d,", g);
        text.insert(0, group);
    } while (n != 0);
    return value < 0 ? "-" + text : text;
}
