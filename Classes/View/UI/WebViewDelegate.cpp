/*
 * Connects a web view's three load callbacks to a delegate, logging the URL before each is passed
 * on.
 */
#include "View/UI/WebViewDelegate.h"

#include "engine/platform/Log.h"
#include "engine/web/WebView.h"

void WebViewDelegate::listenTo(engine::WebView* view, WebViewDelegate* delegate) {
    // The lambdas hold the delegate as a plain pointer, so it must not be null and must outlive
    // these callbacks. The answer returned here decides whether the load goes ahead.
    view->shouldStartLoading = [delegate](engine::WebView* v, const std::string& url) {
        engine::log("onWebViewShouldStartLoading, url is %s", url.c_str());
        return delegate->onWebViewShouldStartLoading(v, url);
    };
    view->didFinishLoading = [delegate](engine::WebView* v, const std::string& url) {
        engine::log("onWebViewDidFinishLoading, url is %s", url.c_str());
        delegate->onWebViewDidFinishLoading(v, url);
    };
    view->didFailLoading = [delegate](engine::WebView* v, const std::string& url) {
        engine::log("onWebViewDidFailLoading, url is %s", url.c_str());
        delegate->onWebViewDidFailLoading(v, url);
    };
}
