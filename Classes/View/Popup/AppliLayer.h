#pragma once

#include "View/UI/AbstractViewLayer.h"
#include "View/UI/BoundView/BoundViewDelegate.h"
#include "View/UI/WebViewDelegate.h"

#include <string>

namespace engine {
class WebView;
}

/// The app list: a full-screen web page (WebPages::appListUrl) that slides
/// up from the bottom, with a close bar along the bottom edge. The page
/// itself loads inside; every later load (a followed link, a redirect) goes
/// to the host's browser instead. While shown it blocks every touch to the
/// screen below.
class AppliLayer : public AbstractViewLayer, public WebViewDelegate {
public:
    /// Height of the close bar along the bottom edge.
    static constexpr float kBarHeight = 48;
    /// Slide in and out, seconds.
    static constexpr float kSlideSeconds = 0.3f;

    /// A built app list (below the screen until show()), or nullptr.
    static engine::RefPtr<AppliLayer> create();
    const char* typeName() const override { return "AppliLayer"; }

    /// The screen base, the touch blocking, the backdrop, the close bar and
    /// the web view, which starts loading the page.
    bool init() override;
    /// Hides the host's banner and slides the layer up over the screen.
    void show();
    /// Slides the layer away, then tells overLayerDelegate (when set) and
    /// removes the layer. Later presses while it slides do nothing.
    void onClickClose(engine::Ref* sender);

    /// The first request (the page) is allowed; every later one is counted,
    /// sent to the host's browser and refused.
    bool onWebViewShouldStartLoading(engine::WebView* view, const std::string& url) override;

    /// Told when the app list has closed; set by the opener after show(),
    /// may stay null.
    void setOverLayerDelegate(OverLayerDelegate* d) { overLayerDelegate = d; }

    /// Page's scroll step for one wheel notch, design units.
    static constexpr float kWheelStep = 40;

protected:
    AppliLayer() = default;
    /// The wheel scrolls the page a step a notch, Page Up/Down most of a
    /// screen; false when it is already at that end (Left and Right turn
    /// no page here).
    bool turnPage(const engine::PageRequest& request) override;

private:
    void didSlideOut();

    engine::WebView* webView_ = nullptr;

    bool firstLoad = true;
    OverLayerDelegate* overLayerDelegate = nullptr;
    bool closing_ = false;
};
