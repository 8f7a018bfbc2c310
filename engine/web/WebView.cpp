#include "engine/web/WebView.h"

#include "engine/node/Label.h"
#include "engine/node/Layer.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/web/WebLoader.h"

namespace engine {
namespace {
constexpr float kMargin = 8;
constexpr Color3B kLinkColour{30, 70, 170};
constexpr Color3B kTitleColour{40, 40, 40};
} // namespace

RefPtr<WebView> WebView::create(Size size) {
    return RefPtr<WebView>::adopt(new WebView(size));
}

WebView::WebView(Size size) {
    setContentSize(size);
    addChild(LayerColor::create({255, 255, 255, 255}, size));
    auto rows = Node::create();
    rows_ = rows.get();
    addChild(rows);

    listener_ = TouchListenerOneByOne::create();
    listener_->swallowTouches = true;
    listener_->onBegan = [this](const Touch& t) {
        Vec2 local = convertToNodeSpace(t.location);
        if (!Rect(0, 0, contentSize().width, contentSize().height).contains(local)) return false;
        pressedRow_ = rowAt(t.location);
        return true;
    };
    listener_->onEnded = [this](const Touch& t) {
        int row = rowAt(t.location);
        bool tapped = row >= 0 && row == pressedRow_;
        pressedRow_ = -1;
        if (tapped) loadURL(page_.links[static_cast<size_t>(row)].url);
    };
    listener_->onCancelled = [this](const Touch&) { pressedRow_ = -1; };
    addTouchListener(listener_);
}

void WebView::setScalesPageToFit(bool fit) {
    if (fit == scalesToFit_) return;
    scalesToFit_ = fit;
    buildRows();
}

void WebView::loadURL(const std::string& url) {
    if (shouldStartLoading && !shouldStartLoading(this, url)) return;
    url_ = url;
    uint64_t generation = ++generation_;
    loading_ = true;
    if (!isWebUrl(url)) {
        logTag("web", "not loading %s: only http and https pages are shown", url.c_str());
        // Reported at the next frame, like every other outcome.
        WeakRef<WebView> self(this);
        MainThreadQueue::instance().post([self, generation, url] {
            WebView* view = self.get();
            if (view && view->generation_ == generation) view->fail(url);
        });
        return;
    }
    WeakRef<WebView> self(this);
    fetchAsync(url, [self, generation, url](WebResponse response) {
        // The view may be gone, or a newer load may have replaced this one.
        if (WebView* view = self.get(); view && view->generation_ == generation)
            view->onResponse(url, std::move(response));
    });
}

void WebView::onResponse(const std::string& url, WebResponse response) {
    if (!response.ok) {
        logTag("web", "load failed: %s: %s", url.c_str(), response.error.c_str());
        fail(url);
        return;
    }
    if (response.status >= 300 && response.status < 400 && !response.location.empty()) {
        loading_ = false;
        std::string target = resolveUrl(url, response.location);
        if (target.empty()) {
            fail(url);
            return;
        }
        loadURL(target);
        return;
    }
    if (response.status < 200 || response.status >= 300) {
        logTag("web", "load failed: %s: HTTP %ld", url.c_str(), response.status);
        fail(url);
        return;
    }
    loading_ = false;
    page_ = WebPage::parse(response.body, url);
    buildRows();
    if (didFinishLoading) didFinishLoading(this, url);
}

void WebView::fail(const std::string& url) {
    loading_ = false;
    if (didFailLoading) didFailLoading(this, url);
}

void WebView::buildRows() {
    rows_->removeAllChildren();
    Size size = contentSize();
    float fontSize = scalesToFit_ ? 12 : 16;
    float width = size.width - 2 * kMargin;
    auto addRow = [&](const std::string& text, int row, Color3B colour) {
        auto label = Label::createWithSystemFont(text, "", fontSize, {width, kRowHeight},
                                                 TextHAlign::Left, TextVAlign::Center);
        label->setAnchorPoint({0, 1});
        label->setPosition(kMargin, size.height - kRowHeight * static_cast<float>(row));
        label->setColor(colour);
        rows_->addChild(label);
    };
    addRow(page_.title, 0, kTitleColour);
    for (size_t i = 0; i < page_.links.size(); ++i) {
        float top = size.height - kRowHeight * static_cast<float>(i + 1);
        if (top - kRowHeight < 0) break; // below the view: not shown
        addRow(page_.links[i].text, static_cast<int>(i + 1), kLinkColour);
    }
}

int WebView::rowAt(Vec2 world) const {
    Vec2 local = convertToNodeSpace(world);
    Size size = contentSize();
    if (local.x < 0 || local.x > size.width || local.y < 0 || local.y > size.height) return -1;
    int row = static_cast<int>((size.height - local.y) / kRowHeight); // 0 is the title
    int link = row - 1;
    if (link < 0 || static_cast<size_t>(link) >= page_.links.size()) return -1;
    if (size.height - kRowHeight * static_cast<float>(row + 1) < 0) return -1;
    return link;
}

} // namespace engine
