#include "View/Popup/AppliLayer.h"

#include "App/GameApp.h"
#include "App/WebPages.h"
#include "Native/Native.h"
#include "Utils/Utils.h"
#include "View/UI/ButtonEx.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/node/Menu.h"
#include "engine/web/WebView.h"

namespace {
constexpr engine::Color4B kBackdrop{246, 246, 241, 255};
} // namespace

engine::RefPtr<AppliLayer> AppliLayer::create() {
    auto layer = engine::RefPtr<AppliLayer>::adopt(new AppliLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool AppliLayer::init() {
    if (!AbstractViewLayer::init()) return false;
    overLayerDelegate = nullptr;

    // While shown, no touch reaches the screen below; the page and the bar
    // are drawn above the layer and hear theirs first.
    auto blocker = engine::TouchListenerOneByOne::create();
    blocker->swallowTouches = true;
    blocker->onBegan = [this](const engine::Touch&) { return isVisible(); };
    addTouchListener(blocker);

    firstLoad = true;
    engine::Size window = engine::Director::instance().designSize();
    setContentSize(window);
    float height = window.height;
    addChild(engine::LayerColor::create(kBackdrop, window));

    auto close =
        ButtonEx::create(imageString("res/appli/btn_close.png"),
                         [this](engine::Ref* sender) { onClickClose(sender); }, ButtonSeClick, {});
    addChild(menuAtOrigin(close.get()));
    setPositionFrameWithParent(close.get(), {0, height - kBarHeight, 320, kBarHeight});
    close->setName("closeButton");

    auto web = engine::WebView::create({320, height - kBarHeight});
    web->setScalesPageToFit(true);
    web->setName("webView");
    webView_ = web.get();
    WebViewDelegate::listenTo(web.get(), this);
    addChild(web);
    setPositionFrameWithParent(web.get(), {0, 0, 320, height - kBarHeight});
    web->loadURL(WebPages::appListUrl());
    return true;
}

void AppliLayer::show() {
    Native::adsHideBanner();
    float height = contentSize().height;
    setPosition(0, -height);
    runAction(engine::MoveBy::create(kSlideSeconds, {0, height}));
}

void AppliLayer::onClickClose(engine::Ref* sender) {
    if (closing_) return;
    closing_ = true;
    // The bar slides away with the page; it takes no second press.
    if (auto* bar = dynamic_cast<engine::MenuItem*>(sender)) bar->setEnabled(false);
    // Ends a slide in that is still running, so the two moves do not work against each other. The
    // move out is relative: closed halfway up, the layer ends one and a half heights down, still
    // off screen.
    stopAllActions();
    runAction(engine::Sequence::create({
        engine::MoveBy::create(kSlideSeconds, {0, -contentSize().height}),
        engine::CallFunc::create([this] { didSlideOut(); }),
    }));
}

bool AppliLayer::turnPage(const engine::PageRequest& request) {
    using Source = engine::PageRequest::Source;
    if (!webView_ || request.source == Source::ArrowKey) return false;
    // A page step leaves a line of the last screen in sight.
    float step = request.source == Source::Wheel ? kWheelStep : webView_->contentSize().height - 40;
    float before = webView_->scrollOffset();
    webView_->setScrollOffset(before + step * static_cast<float>(request.steps));
    return webView_->scrollOffset() != before;
}

void AppliLayer::didSlideOut() {
    if (overLayerDelegate) overLayerDelegate->closeOverLayer();
    // Comes last because it may release the final reference to this layer.
    removeFromParent();
}

bool AppliLayer::onWebViewShouldStartLoading(engine::WebView* view, const std::string& url) {
    if (firstLoad) {
        firstLoad = false;
        return true;
    }
    // The list page's server moving it (http to https, say) is no click: the
    // view follows it, up to its hop limit. Only a tapped link leaves.
    if (view->request() == engine::WebView::Request::Redirect) return true;
    app->sendTrackEvent("KuriLinkdeck", "Clicked", url);
    Native::openUrl(url);
    return false;
}
