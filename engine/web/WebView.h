#pragma once

#include "engine/node/Node.h"
#include "engine/render/DrawList.h"
#include "engine/touch/Touch.h"
#include "engine/web/PageLayout.h"
#include "engine/web/WebPage.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerColor;
class Texture;
struct DecodedImage;
struct WebResponse;

/// Shows a web page laid out as a browser lays it out (PageLayout):
/// headings, paragraphs, lists, tables, the page's own styles, pictures and
/// links, optionally after a paragraph with its title. A tap on a link (its
/// text or a picture inside it) follows it; a vertical drag scrolls the
/// page (clamped to it). Nothing is drawn outside the view's rectangle.
///
/// Loads run on the web loader's threads (fetching, parsing, laying out and
/// decoding); every callback runs on the frame-loop thread, which only turns
/// the laid-out page into nodes, a share of them a frame. http and https are
/// fetched; a `file:` URL is read only when it resolves, symbolic links
/// followed, inside the resource root (FileUtils); everything else fails. A
/// redirect is a new load request (asked of shouldStartLoading again).
/// Pictures load with the same limits (PNG and JPEG); a file page's pictures
/// may be files inside the resource root, a web page's may not. A picture
/// whose size the page does not give is laid out again once it has arrived.
///
/// Position it and show or hide it as any node (setPosition, anchor point,
/// setVisible); its content size is the size it shows the page in.
class WebView : public Node {
public:
    static RefPtr<WebView> create(Size size);
    ~WebView() override;
    const char* typeName() const override { return "WebView"; }

    /// Asked before every load, including a redirect's target and a followed
    /// link (request() tells which); false refuses the load and nothing is
    /// fetched.
    std::function<bool(WebView*, const std::string& url)> shouldStartLoading;

    /// What started the load asked about in shouldStartLoading (and the one in
    /// progress): the program's loadURL, a redirect the page's server
    /// answered, or a link the player tapped.
    enum class Request { Load, Redirect, Tap };
    Request request() const { return request_; }
    /// The page and every picture of it have arrived (a picture that could
    /// not be loaded is left out).
    std::function<void(WebView*, const std::string& url)> didFinishLoading;
    /// The page could not be loaded, or its URL is not one the view loads.
    std::function<void(WebView*, const std::string& url)> didFailLoading;

    /// Starts loading `url`, replacing any load in progress (its fetches
    /// are cancelled). The page shown stays until the new one has arrived.
    void loadURL(const std::string& url);
    /// Cancels the load in progress, the page's and its pictures' fetches
    /// included; no callback reports it. What has arrived stays shown.
    /// Leaving the stage stops loading too.
    void stopLoading();
    /// A load (of the page or its pictures) is in progress.
    bool isLoading() const { return loading_; }
    /// The URL of the page shown (or being loaded).
    const std::string& url() const { return url_; }
    const WebPage& page() const { return page_; }

    /// The page as laid out and shown; nullptr before the first layout.
    const PageLayout* layout() const { return shown_.get(); }

    /// Pictures wider than the view are scaled down to its width, keeping
    /// their proportions; text the page does not size is smaller.
    void setScalesPageToFit(bool fit);
    bool scalesPageToFit() const { return scalesToFit_; }

    /// Whether the page starts with a paragraph holding its title (off by
    /// default: a page such as a banner picture shows only what it holds).
    void setShowsTitle(bool shows);
    bool showsTitle() const { return showsTitle_; }

    /// How far the page is scrolled up, in design units, 0 at the top.
    float scrollOffset() const { return scroll_; }
    /// Scrolls, clamped between 0 and maxScrollOffset().
    void setScrollOffset(float offset);
    float maxScrollOffset() const;
    /// Height of the laid-out page.
    float contentHeight() const { return contentHeight_; }

    /// The node showing a link whose words are `text` (its first line), or
    /// a line of text that reads `text`; nullptr when none is shown. What a
    /// script presses by its words.
    Node* nodeShowing(std::string_view text) const;

    /// Resizes the view; the page is laid out again.
    void setContentSize(Size size) override;
    void onEnter() override;
    void onExit() override;
    /// Draws the page cut to the view's rectangle.
    void visit(DrawList& list, const Affine& parentWorld, float parentOpacity) override;
    /// Builds the next nodes of a laid-out page, shows arrived pictures.
    void update(float dt) override;

    /// A touch that moves further than this (design units) scrolls instead
    /// of tapping.
    static constexpr float kDragSlop = 8;
    /// Redirects followed for one load before it fails.
    static constexpr int kMaxRedirects = 10;
    /// Largest picture loaded, in pixels (width times height).
    static constexpr long kMaxPicturePixels = 2048L * 2048L;
    /// Nodes built in one frame, at most, and the bytes of their text
    /// (rasterised as they are built, a line each): a frame spends a few
    /// milliseconds at most on a page however long. A new layout replaces
    /// the one shown once all of it is built; didFinishLoading waits for it.
    static constexpr size_t kItemsPerFrame = 64;
    static constexpr size_t kTextBytesPerFrame = 8 * 1024;
    /// Pixels of arrived pictures made into textures in one frame (one
    /// picture at least): a page of large pictures shows them over frames.
    static constexpr long kPicturePixelsPerFrame = kMaxPicturePixels;
    /// Nodes built so far of the layout being built, and how many it has.
    size_t builtItems() const { return built_; }
    size_t itemCount() const { return building_ ? building_->items.size() : 0; }

protected:
    explicit WebView(Size size);

private:
    void start(const std::string& url, Request request);
    void onPage(const std::string& url, WebResponse response, std::shared_ptr<WebPage> page);
    void onPicture(uint64_t generation, const std::vector<size_t>& indices,
                   std::shared_ptr<DecodedImage> image);
    void loadPictures();
    void showSomePictures();
    void showPicture(const std::vector<size_t>& indices, std::shared_ptr<DecodedImage> image);
    void fail(const std::string& url);
    void finishIfDone();
    void requestLayout();
    void onLayout(std::shared_ptr<const PageLayout> layout);
    void buildSomeItems();
    Node* makeNode(const PageLayout::Item& item);
    Node* makePicture(const PageLayout::Item& item, Node* parent);
    void placeNodes();
    int linkAt(Vec2 world) const;
    void follow(int link);

    std::string url_;
    WebPage page_;
    std::shared_ptr<const std::string> markup_;       // of page_, for its layouts
    std::map<std::string, RefPtr<Texture>> textures_; // arrived pictures, by URL
    std::map<std::string, Size> pictureSizes_;        // their natural sizes
    bool loading_ = false;
    bool scalesToFit_ = false;
    bool showsTitle_ = false;
    uint64_t generation_ = 0;
    std::shared_ptr<std::atomic<bool>> cancel_; // of the load in progress
    int redirects_ = 0;                         // followed to reach the load in progress
    Request request_ = Request::Load;
    size_t picturesPending_ = 0;
    bool layoutRunning_ = false; // a layout job is out
    bool layoutWanted_ = false;  // another is needed once it is back (or ever)

    std::shared_ptr<const PageLayout> shown_;    // what content_ shows
    std::shared_ptr<const PageLayout> building_; // what next_ is being built for
    std::vector<Node*> shownNodes_;              // content_'s, by shown_ item
    std::vector<Node*> buildingNodes_;           // next_'s, by building_ item
    size_t built_ = 0;                           // building_ items with their node made
    struct Arrived {
        std::vector<size_t> indices;         // the page's pictures it shows
        std::shared_ptr<DecodedImage> image; // null: it could not be loaded
    };
    std::deque<Arrived> arrived_; // of the page shown, not yet made textures
    float scroll_ = 0;
    float contentHeight_ = 0;
    LayerColor* background_ = nullptr;
    Node* content_ = nullptr; // the page shown
    Node* next_ = nullptr;    // the next layout's nodes, hidden until all are built
    DrawList unclipped_;      // reused every frame

    RefPtr<TouchListenerOneByOne> listener_;
    int pressedLink_ = -1;
    bool dragging_ = false;
    float dragStartY_ = 0;
    float dragStartScroll_ = 0;
};

} // namespace engine
