#pragma once

#include "engine/node/Node.h"
#include "engine/render/DrawList.h"
#include "engine/touch/Touch.h"
#include "engine/web/WebPage.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class LayerColor;
class Texture;
struct DecodedImage;
struct WebResponse;

/// Shows a web page as rows from the top: its links, its pictures and its
/// other text (headings larger) in page order, optionally after a row with
/// its title. A tap on a link row, or on a picture inside a
/// link, follows the link; a vertical drag scrolls the rows (clamped to the
/// page). Nothing is drawn outside the view's rectangle.
///
/// Loads run on the web loader's threads (fetching, parsing and decoding);
/// every callback runs on the frame-loop thread. http and https are fetched;
/// a `file:` URL is read only when it resolves, symbolic links followed,
/// inside the resource root (FileUtils); everything else fails. A redirect is
/// a new load request (asked of shouldStartLoading again). Pictures load
/// with the same limits (PNG and JPEG); a file page's pictures may be files
/// inside the resource root, a web page's may not.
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

    /// Pictures wider than the view are scaled down to its width, keeping
    /// their proportions; text rows use a smaller font.
    void setScalesPageToFit(bool fit);
    bool scalesPageToFit() const { return scalesToFit_; }

    /// Whether the first row shows the page's title (off by default: a page
    /// such as a banner picture shows only what it holds).
    void setShowsTitle(bool shows);
    bool showsTitle() const { return showsTitle_; }

    /// How far the rows are scrolled up, in design units, 0 at the top.
    float scrollOffset() const { return scroll_; }
    /// Scrolls, clamped between 0 and maxScrollOffset().
    void setScrollOffset(float offset);
    float maxScrollOffset() const;
    /// Height of all rows together.
    float contentHeight() const { return contentHeight_; }

    /// Resizes the view; the rows are laid out again.
    void setContentSize(Size size) override;
    void onEnter() override;
    void onExit() override;
    /// Draws the rows cut to the view's rectangle.
    void visit(DrawList& list, const Affine& parentWorld, float parentOpacity) override;
    /// Builds the next rows of a page that did not fit one frame.
    void update(float dt) override;

    /// Height of a text row in design units (more for text that wraps).
    static constexpr float kRowHeight = 28;
    /// A touch that moves further than this (design units) scrolls instead
    /// of tapping.
    static constexpr float kDragSlop = 8;
    /// Redirects followed for one load before it fails.
    static constexpr int kMaxRedirects = 10;
    /// Largest picture loaded, in pixels (width times height).
    static constexpr long kMaxPicturePixels = 2048L * 2048L;
    /// Rows built (their text rasterised) in one frame, at most, and their
    /// text's bytes: a longest row costs a fraction of a millisecond, so a
    /// frame spends a few milliseconds at most on a page however long.
    /// didFinishLoading waits for the last row.
    static constexpr size_t kRowsPerFrame = 64;
    static constexpr size_t kTextBytesPerFrame = 8 * 1024;
    /// Pixels of arrived pictures made into textures in one frame (one
    /// picture at least): a page of large pictures shows them over frames.
    static constexpr long kPicturePixelsPerFrame = kMaxPicturePixels;
    /// Rows built so far (the rest follow in the next frames).
    size_t builtRows() const { return built_; }
    size_t rowCount() const { return rows_.size(); }

protected:
    explicit WebView(Size size);

private:
    struct Row {
        enum class Kind { Title, Link, Picture, Text } kind = Kind::Title;
        std::string target;   // URL a tap follows; empty: not tappable
        size_t picture = 0;   // pictures_ index of a picture row
        size_t link = 0;      // page links (or texts) index of a link (or text) row
        Node* node = nullptr; // in content_; nullptr for an empty row
        float top = 0;        // from the top of the content
        float height = 0;
        float inset = 0; // of the node's top below the row's
    };

    void start(const std::string& url, Request request);
    void onPage(const std::string& url, WebResponse response, std::shared_ptr<WebPage> page);
    void onPicture(uint64_t generation, const std::vector<size_t>& indices,
                   std::shared_ptr<DecodedImage> image);
    void loadPictures();
    void showSomePictures();
    void showPicture(const std::vector<size_t>& indices, std::shared_ptr<DecodedImage> image);
    void fail(const std::string& url);
    void finishIfDone();
    void buildRows();
    void buildSomeRows();
    void fillPictureRow(Row& row);
    void addText(Row& row, const std::string& text, Color3B colour, int heading = 0);
    void layout();
    void placeRows();
    int rowAt(Vec2 world) const;
    void follow(int row);

    std::string url_;
    WebPage page_;
    std::vector<RefPtr<Texture>> pictures_; // by page picture; null until loaded
    bool loading_ = false;
    bool scalesToFit_ = false;
    bool showsTitle_ = false;
    uint64_t generation_ = 0;
    std::shared_ptr<std::atomic<bool>> cancel_; // of the load in progress
    int redirects_ = 0;                         // followed to reach the load in progress
    Request request_ = Request::Load;
    size_t picturesPending_ = 0;

    std::vector<Row> rows_;
    size_t built_ = 0; // rows_ with their node made
    struct Arrived {
        std::vector<size_t> indices;         // the page's pictures it shows
        std::shared_ptr<DecodedImage> image; // null: it could not be loaded
    };
    std::deque<Arrived> arrived_; // of the page shown, not yet made textures
    float scroll_ = 0;
    float contentHeight_ = 0;
    LayerColor* background_ = nullptr;
    Node* content_ = nullptr;
    DrawList unclipped_; // reused every frame

    RefPtr<TouchListenerOneByOne> listener_;
    int pressedRow_ = -1;
    bool dragging_ = false;
    float dragStartY_ = 0;
    float dragStartScroll_ = 0;
};

} // namespace engine
