#pragma once

#include "engine/node/Node.h"
#include "engine/touch/Touch.h"
#include "engine/web/WebPage.h"

#include <functional>
#include <string>

namespace engine {

class Label;
class LayerColor;

/// Shows a web page as its title and a list of its links that a player can
/// tap. Loads run off the frame-loop thread; every callback runs on the
/// frame-loop thread. Only http and https are fetched; a redirect is a new
/// load request (asked of shouldStartLoading again).
class WebView : public Node {
public:
    static RefPtr<WebView> create(Size size);
    const char* typeName() const override { return "WebView"; }

    /// Asked before every load, including a redirect's target and a tapped
    /// link; false refuses the load and nothing is fetched.
    std::function<bool(WebView*, const std::string& url)> shouldStartLoading;
    std::function<void(WebView*, const std::string& url)> didFinishLoading;
    std::function<void(WebView*, const std::string& url)> didFailLoading;

    /// Starts loading `url`, replacing any load in progress.
    void loadURL(const std::string& url);
    bool isLoading() const { return loading_; }
    /// The URL of the page shown (or being loaded).
    const std::string& url() const { return url_; }
    const WebPage& page() const { return page_; }

    void setScalesPageToFit(bool fit);
    bool scalesPageToFit() const { return scalesToFit_; }

    /// Height of one link row in design units.
    static constexpr float kRowHeight = 28;

protected:
    explicit WebView(Size size);

private:
    void onResponse(const std::string& url, struct WebResponse response);
    void fail(const std::string& url);
    void buildRows();
    int rowAt(Vec2 world) const;

    std::string url_;
    WebPage page_;
    bool loading_ = false;
    bool scalesToFit_ = false;
    uint64_t generation_ = 0;
    int pressedRow_ = -1;
    Node* rows_ = nullptr;
    RefPtr<TouchListenerOneByOne> listener_;
};

} // namespace engine
