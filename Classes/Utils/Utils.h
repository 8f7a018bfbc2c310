#pragma once

#include "engine/base/RefPtr.h"
#include "engine/node/Menu.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"

#include <string>

/// The picture name to load for this screen's density: "@2x" goes in front
/// of the four-character extension when the view is at least 320 pixels
/// wide, as on every ordinary phone. A narrower view gets the plain name,
/// or the "@2x" one when only that is in the resource tree.
std::string imageString(const std::string& name);

/// A sprite from the sprite-frame cache entry of exactly this name, or else
/// from the picture file of that name.
engine::RefPtr<engine::Sprite> makeSprite(const std::string& name);

/// A menu item whose normal look is the picture and whose pressed and
/// disabled looks are the picture tinted grey.
engine::RefPtr<engine::MenuItemSprite> makeMenuItem(const std::string& name,
                                                    engine::MenuItem::Callback callback);

/// A menu holding only `item`, at its parent's origin with its anchor at the
/// bottom-left, so that placing the item by a frame places the button.
engine::RefPtr<engine::Menu> menuAtOrigin(engine::MenuItem* item);

/// Replaces the running screen with `scene` through a 0.5 s fade through black.
void transitScene(engine::RefPtr<engine::Scene> scene);

/// The value with thousands separators: 1234567 → "1,234,567", -1500 → "-1,500".
std::string FormatWithCommas(int value);
