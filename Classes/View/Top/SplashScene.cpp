#include "View/Top/SplashScene.h"

#include "App/GameResources.h"
#include "Utils/Utils.h"
#include "View/Top/TopScene.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/node/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"

namespace {
// The same picture on every screen size: the name skips imageString.
constexpr const char* kPicture = kSplashPicture;
constexpr float kShowSeconds = 0.05f;
} // namespace

SplashScene::~SplashScene() {
    // The cache key has to equal the path the sprite was created with, hence the shared constant.
    engine::TextureCache::instance().removeTextureForKey(kPicture);
}

bool SplashScene::init() {
    auto picture = engine::Sprite::create(kPicture);
    engine::Size visible = engine::Director::instance().designSize();
    picture->setPosition(visible.width / 2, visible.height / 2);
    addChild(picture);
    return true;
}

void SplashScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // Capturing the layer is safe: the action runs on it and stops with it.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kShowSeconds),
        engine::CallFunc::create([this] { gotoGame(); }),
    }));
}

void SplashScene::gotoGame() {
    // The title is not seen before the fade's second half: its pictures
    // decode off the frame-loop thread meanwhile, as for any screen opened
    // behind a transition.
    engine::RefPtr<engine::Scene> title;
    {
        engine::TextureCache::BackgroundLoads pictures;
        title = Screen<TopScene>::scene(*session_);
    }
    if (title)
        transitScene(std::move(title));
    else
        engine::log("TopScene failed to build");
}
