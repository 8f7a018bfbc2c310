// What the play screen shows its readers: the PlayView of the play.
#include "View/Play/FallLayer.h"

namespace {
// The frame step's name in the screen's scheduler (FallLayerFrame.cpp).
constexpr const char* kFrameName = "nextFrame";
} // namespace

bool FallLayer::isMonthRunning() const {
    return model_ && model_->isPlaying() && !isPaused_ && !model_->isEnded() &&
           isScheduled(kFrameName);
}

std::optional<engine::Vec2> FallLayer::howtoButton() const {
    const engine::MenuItemSprite* ok = howtoButton_;
    if (!ok || !ok->isRunning() || !ok->isVisibleInTree() || !ok->isEnabled()) return std::nullopt;
    engine::Size size = ok->contentSize();
    return ok->convertToWorldSpace({size.width / 2, size.height / 2});
}
