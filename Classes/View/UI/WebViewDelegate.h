#pragma once

#include <string>

namespace engine {
class WebView;
}

/// Hears a web view's loads; the screen that shows the view implements it
/// and hands the view to listenTo once, as it builds it.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;

    /// Sends `view`'s three callbacks to `delegate`, each logged with its URL.
    static void listenTo(engine::WebView* view, WebViewDelegate* delegate);

    /// Asked before every load; false refuses it.
    virtual bool onWebViewShouldStartLoading(engine::WebView*, const std::string&) { return true; }
    virtual void onWebViewDidFinishLoading(engine::WebView*, const std::string&) {}
    virtual void onWebViewDidFailLoading(engine::WebView*, const std::string&) {}
};
