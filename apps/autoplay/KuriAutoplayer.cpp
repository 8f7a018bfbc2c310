#include "KuriAutoplayer.h"

#include "engine/director/Director.h"

namespace {

// The screen of the running scene that shows a play, and its view of it.
engine::Node* playScreen(const PlayView*& play) {
    play = nullptr;
    auto& director = engine::Director::instance();
    if (director.isInTransition()) return nullptr;
    engine::Scene* scene = director.runningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->children())
        if ((play = dynamic_cast<const PlayView*>(child))) return child;
    return nullptr;
}

} // namespace

void KuriAutoplayer::frame(engine::headless::AutoplayInput& driver) {
    const PlayView* play = nullptr;
    engine::Node* screen = playScreen(play);
    if (screen != screenSeen_ || screen_.get() != screen) {
        screen_ = engine::WeakRef<engine::Node>(screen);
        screenSeen_ = screen;
        player_.reset(play, screen ? navigator_.takeMonthLimit() : 0,
                      static_cast<float>(engine::Director::instance().animationInterval()));
    }
    if (!play || !play->isInPlay()) {
        // A gesture cut off by a change of screen is given up.
        player_.dropGesture();
        navigator_.frame(driver);
        return;
    }
    player_.frame(driver, *play);
}
