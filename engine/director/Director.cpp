#include "engine/director/Director.h"

#include "engine/node/Label.h"
#include "engine/node/Layer.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Trace.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/SettingsStore.h"
#include "engine/touch/TouchDispatcher.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// In the game's language, as its other texts.
constexpr const char* kUnsavedNotice =
    "无法保存进度：磁盘已满或存储被占用。游戏会继续，稍后再次尝试保存。";

} // namespace

Director& Director::create() {
    // Never destroyed: nodes released during process exit still reach it.
    static Director* director = new Director();
    instance_.store(director, std::memory_order_release);
    // The application's frame-interval setter reaches the loop from here on.
    Application::setFrameIntervalSink(
        [](double seconds) { Director::instance().setAnimationInterval(seconds); });
    return *director;
}

Director::Director()
    : queue_(MainThreadQueue::instance()), touch_(std::make_unique<TouchDispatcher>()) {}

void Director::setView(RefPtr<View> view) {
    view_ = std::move(view);
    if (view_) view_->setDesignResolution(design_);
}

void Director::setDesignResolution(Size design) {
    design_ = design;
    if (view_) view_->setDesignResolution(design);
}

void Director::setAnimationInterval(double seconds) {
    Ticks t = secondsToTicks(seconds);
    frameInterval_ = t > 0 ? t : 1;
}

void Director::mainLoop() {
    ++frame_;
    trace::setFrame(frame_);
    // Values are written while the game is in the background too.
    if (SettingsStore::pollShared()) showNotice(kUnsavedNotice);
    if (notice_ && frame_ >= noticeEndFrame_) notice_.reset();
    if (!animating_) return;
    // The drain below runs only what was posted before this frame's input.
    queue_.cut();
    scheduler_.beginFrame(frame_);
    actions_.beginFrame(frame_);
    if (touch_->hasQueued()) touch_->dispatchQueued(running_.get(), isInTransition() || pending_);
    queue_.drain();
    scheduler_.update(frameInterval_);
    actions_.update(frameInterval_);
    if (outgoing_ && transitionStartFrame_ < frame_) {
        transitionElapsed_ += frameInterval_;
        if (transitionElapsed_ >= kTransitionTicks) finishTransition();
    }
    if (pending_) applyPendingScene();
    if (drawsEveryFrame_) buildDrawList();
}

int64_t Director::idleFrames() const {
    int64_t idle = kIdleForever;
    // Stopped, a frame runs nothing of these (queued input waits for the
    // start). The cheap checks come first: a busy frame answers at once.
    if (animating_) {
        if (touch_->hasQueued() || outgoing_ || pending_ || actions_.size() > 0 ||
            queue_.pending() > 0)
            return 0;
        idle = scheduler_.idleUpdates(frameInterval_);
        if (idle == 0) return 0;
    }
    // The notice goes in the frame that reaches its end.
    if (notice_) idle = std::min(idle, std::max<int64_t>(noticeEndFrame_ - frame_ - 1, 0));
    if (idle > 0 && !SettingsStore::sharedIsSettled()) return 0;
    return idle;
}

int64_t Director::skipIdleFrames(int64_t frames) {
    frames = std::min(frames, idleFrames());
    if (frames <= 0) return 0;
    if (animating_) scheduler_.skipIdleUpdates(frames, frameInterval_);
    frame_ += frames;
    trace::setFrame(frame_);
    return frames;
}

void Director::runWithScene(RefPtr<Scene> scene) {
    if (!scene) return;
    pending_ = std::move(scene);
    pendingKind_ = TransitionKind::None;
    pendingIsFirst_ = true;
    // The first scene starts at once so launch can be inspected before a frame.
    applyPendingScene();
}

void Director::replaceScene(RefPtr<Scene> scene, TransitionKind transition) {
    if (!scene) return;
    pending_ = std::move(scene);
    pendingKind_ = transition;
    pendingIsFirst_ = false;
}

void Director::applyPendingScene() {
    if (!pending_) return;
    // A change asked for during a transition ends that transition first.
    if (outgoing_) finishTransition();
    RefPtr<Scene> incoming = std::move(pending_);
    TransitionKind kind = running_ ? pendingKind_ : TransitionKind::None;
    const char* via = kind == TransitionKind::Flip   ? "flip"
                      : kind == TransitionKind::Fade ? "fade"
                                                     : "none";
    trace::scene(incoming->screenName(), via);

    RefPtr<Scene> previous = std::move(running_);
    running_ = incoming;
    if (kind == TransitionKind::None) {
        if (previous) {
            previous->onExit();
            previous->cleanup();
        }
        previous.reset();
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
        return;
    }
    outgoing_ = std::move(previous);
    transitionKind_ = kind;
    transitionElapsed_ = 0;
    transitionStartFrame_ = frame_;
    {
        // Not seen before the transition's second half: the pictures it
        // loads on entering decode off the frame-loop thread meanwhile.
        TextureCache::BackgroundLoads pictures;
        running_->onEnter();
    }
    outgoing_->onExitTransitionDidStart();
}

void Director::finishTransition() {
    RefPtr<Scene> out = std::move(outgoing_);
    out->onExit();
    out->cleanup();
    out.reset();
    if (running_) running_->onEnterTransitionDidFinish();
}

void Director::buildDrawList() {
    // Most frames change a few nodes only: the last list, kept, is brought
    // up to date where they drew. It holds the running scene's quads and
    // then the notice's, or it is built afresh (as during a transition).
    uint32_t at = 0;
    if (!outgoing_ && running_ && running_->redrawInPlace(drawList_, at) &&
        (!notice_ || notice_->redrawInPlace(drawList_, at)) && at == drawList_.size())
        return;
    drawList_.clear();
    if (!outgoing_) {
        if (running_) running_->visit(drawList_, Affine::identity(), 1.0f);
    } else {
        drawTransition();
    }
    if (notice_) notice_->visit(drawList_, Affine::identity(), 1.0f);
}

void Director::showNotice(std::string_view text) {
    constexpr float kBand = 56;
    auto band = LayerColor::create({0, 0, 0, 200}, {design_.width, kBand});
    band->setPosition(0, design_.height - kBand);
    auto label = Label::createWithSystemFont(text, "", 15, {design_.width - 20, kBand - 8},
                                             TextHAlign::Center, TextVAlign::Center);
    label->setPosition(design_.width / 2, kBand / 2);
    band->addChild(label);
    notice_ = band;
    noticeEndFrame_ =
        frame_ + kNoticeSeconds * kTicksPerSecond / std::max<Ticks>(frameInterval_, 1);
    logTag("director", "notice: %.*s", static_cast<int>(text.size()), text.data());
}

void Director::drawTransition() {
    double t = static_cast<double>(transitionElapsed_) / static_cast<double>(kTransitionTicks);
    bool firstHalf = t < 0.5;
    Scene* shown = firstHalf ? outgoing_.get() : running_.get();
    float cx = design_.width / 2;
    if (transitionKind_ == TransitionKind::Flip) {
        // Fold about the vertical centre line: width follows |cos| of the
        // turn, the outgoing screen for the first quarter turn.
        float w = static_cast<float>(std::abs(std::cos(t * std::numbers::pi)));
        Affine fold{w, 0, 0, 1, cx - cx * w, 0};
        drawList_.addRect(Affine::identity(), {0, 0, design_.width, design_.height}, nullptr, 0, 0,
                          1, 1, {0, 0, 0, 255});
        size_t first = drawList_.size();
        shown->visit(drawList_, fold, 1.0f);
        // Outside a transition the backends cut the screen at the design
        // area; folded, what lies beyond it (a scroll view's next page)
        // would come into view, so the folded screen is cut at its edges.
        float left = fold.apply({0, 0}).x, right = fold.apply({design_.width, 0}).x;
        if (!drawList_.clipX(first, left, right)) {
            // A turned quad could not be cut: black hides what it shows
            // beyond the edges.
            drawList_.setDrawingNode(nullptr);
            drawList_.addRect(Affine::identity(), {0, 0, left, design_.height}, nullptr, 0, 0, 1, 1,
                              {0, 0, 0, 255});
            drawList_.addRect(Affine::identity(), {right, 0, design_.width - right, design_.height},
                              nullptr, 0, 0, 1, 1, {0, 0, 0, 255});
        }
        return;
    }
    // Fade: the outgoing screen darkens to black, then the incoming one
    // comes out of it.
    shown->visit(drawList_, Affine::identity(), 1.0f);
    double dark = firstHalf ? t * 2 : (1 - t) * 2;
    auto alpha = static_cast<uint8_t>(std::lround(std::clamp(dark, 0.0, 1.0) * 255));
    drawList_.addRect(Affine::identity(), {0, 0, design_.width, design_.height}, nullptr, 0, 0, 1,
                      1, {0, 0, 0, alpha});
}

void Director::setContentScaleFactor(float scale) {
    contentScale_ = scale > 0 ? scale : 1;
    Texture::setContentScaleFactor(contentScale_);
    DrawList::invalidateRanges();
}

NodeContext& NodeContext::current() {
    return Director::instance();
}

void Director::purgeCachedData() {
    TextureCache::instance().removeAllTextures();
}

void Director::reset() {
    // Pictures still decoding belong to this run: they arrive now, not in
    // the next one.
    TextureCache::instance().finishLoads();
    pending_.reset();
    if (outgoing_) {
        RefPtr<Scene> out = std::move(outgoing_);
        out->onExit();
        out->cleanup();
    }
    if (running_) {
        RefPtr<Scene> scene = std::move(running_);
        scene->onExit();
        scene->cleanup();
    }
    scheduler_.reset();
    actions_.reset();
    touch_->reset();
    drawList_.clear();
    notice_.reset();
    animating_ = true;
    drawsEveryFrame_ = true;
    frameInterval_ = kTicksPerSecond / 60;
    // A fresh run counts its frames from zero (the simulator's trace does).
    frame_ = 0;
    trace::setFrame(0);
    scheduler_.beginFrame(0);
    actions_.beginFrame(0);
}

} // namespace engine
