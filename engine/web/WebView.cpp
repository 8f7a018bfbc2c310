#include "engine/web/WebView.h"

#include "engine/files/FileUtils.h"
#include "engine/node/Label.h"
#include "engine/node/Layer.h"
#include "engine/node/NodeContext.h"
#include "engine/node/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/ImageSize.h"
#include "engine/render/Texture.h"
#include "engine/web/FileUrl.h"
#include "engine/web/WebFetch.h"
#include "engine/web/WebLoader.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {

// Font size of text the page does not size, and when scaled to fit.
constexpr float kFontSize = 16;
constexpr float kFitFontSize = 12;

bool isSuccess(long status) {
    return status >= 200 && status < 300;
}

// Fetches and decodes one picture on a loader thread; empty on failure,
// with the reason in `error`.
std::shared_ptr<DecodedImage> loadPicture(const std::string& url, const std::string& fileRoot,
                                          const std::atomic<bool>& cancelled, std::string& error) {
    WebResponse r = fetchUrl(url, fileRoot, cancelled);
    if (!r.ok) {
        error = r.error;
        return nullptr;
    }
    if (!isSuccess(r.status)) {
        error = "HTTP " + std::to_string(r.status);
        return nullptr;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(r.body.data());
    int width = 0, height = 0;
    if (!readImageSize(bytes, r.body.size(), width, height)) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    // Checked before decoding, so that a small file declaring a huge picture never gets its pixels
    // allocated. Widened to long first: 50000 x 50000 is 2,500,000,000, past what a 32-bit int
    // holds.
    if (static_cast<long>(width) * height > WebView::kMaxPicturePixels) {
        error = "picture too large (" + std::to_string(width) + " x " + std::to_string(height) +
                " pixels)";
        return nullptr;
    }
    if (cancelled.load()) {
        error = "cancelled";
        return nullptr;
    }
    auto image = std::make_shared<DecodedImage>();
    if (!decodeImage(bytes, r.body.size(), *image, error)) return nullptr;
    // The decoder sets its own width and height, so the limit is applied to those as well.
    if (static_cast<long>(image->width) * image->height > WebView::kMaxPicturePixels) {
        error = "picture too large";
        return nullptr;
    }
    return image;
}

// Adds `q` cut to the rectangle (0, 0, size) of the space `toLocal` maps
// the draw list's coordinates into. Quads that are not axis-aligned there
// (nothing the view lays out) are kept whole unless wholly outside.
void addClipped(DrawList& list, const DrawQuad& q, const Affine& world, const Affine& toLocal,
                Size size) {
    Vec2 p[4];
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        // Corners run counter-clockwise from the bottom left: 0 and 1 are the bottom edge, 2 and 3
        // the top.
        p[i] = toLocal.apply(q.corners[i]);
        minX = std::min(minX, p[i].x);
        maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    if (maxX <= 0 || minX >= size.width || maxY <= 0 || minY >= size.height) return;
    constexpr float kEpsilon = 1e-3f;
    auto same = [](float a, float b) { return std::fabs(a - b) <= kEpsilon; };
    bool upright = same(p[0].y, p[1].y) && same(p[2].y, p[3].y) && same(p[0].x, p[3].x) &&
                   same(p[1].x, p[2].x) && p[1].x > p[0].x && p[3].y > p[0].y;
    if (!upright) {
        list.add(q);
        return;
    }
    if (minX >= 0 && maxX <= size.width && minY >= 0 && maxY <= size.height) {
        list.add(q);
        return;
    }
    float x0 = p[0].x, x1 = p[1].x, y0 = p[0].y, y1 = p[3].y;
    float cx0 = std::max(x0, 0.0f), cx1 = std::min(x1, size.width);
    float cy0 = std::max(y0, 0.0f), cy1 = std::min(y1, size.height);
    // Texture coordinates are cut in step with the corners. A quad from x = -10 to 30 with u from
    // 0 to 1, in a view 20 wide, is cut to 0..20 and keeps u from 10/40 = 0.25 to 30/40 = 0.75.
    // The upright test has made sure that x1 > x0 and y1 > y0, so neither division is by zero.
    auto u = [&](float x) { return q.u0 + (x - x0) / (x1 - x0) * (q.u1 - q.u0); };
    // v runs from the top (v0 at y1) down (v1 at y0).
    auto v = [&](float y) { return q.v1 + (y - y0) / (y1 - y0) * (q.v0 - q.v1); };
    DrawQuad cut = q;
    cut.corners[0] = world.apply({cx0, cy0});
    cut.corners[1] = world.apply({cx1, cy0});
    cut.corners[2] = world.apply({cx1, cy1});
    cut.corners[3] = world.apply({cx0, cy1});
    cut.u0 = u(cx0);
    cut.u1 = u(cx1);
    cut.v0 = v(cy1);
    cut.v1 = v(cy0);
    list.add(cut);
}

} // namespace

RefPtr<WebView> WebView::create(Size size) {
    return RefPtr<WebView>::adopt(new WebView(size));
}

WebView::WebView(Size size) {
    visitsChildrenItsOwnWay();
    auto background = LayerColor::create({255, 255, 255, 255}, size);
    background_ = background.get();
    addChild(background);
    auto content = Node::create();
    content_ = content.get();
    addChild(content);
    setContentSize(size);

    listener_ = TouchListenerOneByOne::create();
    listener_->swallowTouches = true;
    listener_->onBegan = [this](const Touch& t) {
        Vec2 local = convertToNodeSpace(t.location);
        if (!Rect(0, 0, contentSize().width, contentSize().height).contains(local)) return false;
        pressedLink_ = linkAt(t.location);
        dragging_ = false;
        dragStartY_ = local.y;
        dragStartScroll_ = scroll_;
        return true;
    };
    listener_->onMoved = [this](const Touch& t) {
        float dy = convertToNodeSpace(t.location).y - dragStartY_;
        if (!dragging_ && std::fabs(dy) > kDragSlop) {
            dragging_ = true;
            pressedLink_ = -1;
        }
        // Content follows the finger: lifting it shows what is further down.
        if (dragging_) setScrollOffset(dragStartScroll_ + dy);
    };
    listener_->onEnded = [this](const Touch& t) {
        int link = dragging_ ? -1 : linkAt(t.location);
        bool tapped = link >= 0 && link == pressedLink_;
        pressedLink_ = -1;
        dragging_ = false;
        if (tapped) follow(link);
    };
    listener_->onCancelled = [this](const Touch&) {
        pressedLink_ = -1;
        dragging_ = false;
    };
}

WebView::~WebView() {
    if (cancel_) *cancel_ = true;
}

void WebView::stopLoading() {
    if (cancel_) *cancel_ = true;
    cancel_ = nullptr;
    ++generation_; // what the cancelled jobs still post is dropped
    loading_ = false;
    picturesPending_ = 0;
    arrived_.clear();
    // A layout that will not come back is still owed to the page shown.
    if (layoutRunning_) layoutWanted_ = true;
    layoutRunning_ = false;
}

void WebView::onEnter() {
    Node::onEnter();
    // Again after a cleanup took it away: a view put back on stage hears touches.
    if (!listener_->isRegistered()) addTouchListener(listener_);
    if (layoutWanted_ && markup_) requestLayout();
    if (building_ || !arrived_.empty()) scheduleUpdate(); // work still to do
}

void WebView::onExit() {
    pressedLink_ = -1;
    dragging_ = false;
    // A page closed (or its screen left) keeps no loader thread waiting.
    stopLoading();
    Node::onExit();
}

void WebView::setContentSize(Size size) {
    Size old = contentSize();
    Node::setContentSize(size);
    if (!background_) return; // still being built
    background_->setContentSize(size);
    if (old.width != size.width && markup_) requestLayout();
    placeNodes();
}

void WebView::setScalesPageToFit(bool fit) {
    if (fit == scalesToFit_) return;
    scalesToFit_ = fit;
    if (markup_) requestLayout();
}

void WebView::setShowsTitle(bool shows) {
    if (shows == showsTitle_) return;
    showsTitle_ = shows;
    if (markup_) requestLayout();
}

void WebView::loadURL(const std::string& url) {
    start(url, Request::Load);
}

void WebView::start(const std::string& url, Request request) {
    RefPtr<WebView> keep(this); // the callback may take the view off the stage
    Request previous = request_;
    request_ = request;
    if (shouldStartLoading && !shouldStartLoading(this, url)) {
        request_ = previous; // the load in progress, if any, carries on
        return;
    }
    stopLoading();
    url_ = url;
    redirects_ = 0;
    uint64_t generation = generation_;
    loading_ = true;
    cancel_ = WebLoader::makeToken();
    // Read here, on the frame-loop thread; the loader threads get a copy.
    std::string fileRoot = FileUtils::instance().resourceRoot();
    WeakRef<WebView> self(this);
    WebLoader::instance().submit(
        [self, generation, url,
         fileRoot](const std::atomic<bool>& cancelled) -> std::function<void()> {
            WebResponse response = fetchUrl(url, fileRoot, cancelled);
            std::shared_ptr<WebPage> page;
            if (response.ok && isSuccess(response.status)) {
                page = std::make_shared<WebPage>(WebPage::parse(response.body, url));
                response.body.clear();
            }
            return [self, generation, url, response = std::move(response), page = std::move(page)] {
                // The view may be gone, or a newer load may have replaced this one.
                if (WebView* view = self.get(); view && view->generation_ == generation)
                    view->onPage(url, response, page);
            };
        },
        cancel_);
}

void WebView::onPage(const std::string& url, WebResponse response, std::shared_ptr<WebPage> page) {
    if (!response.ok) {
        logTag("web", "load failed: %s: %s", url.c_str(), response.error.c_str());
        fail(url);
        return;
    }
    if (response.status >= 300 && response.status < 400 && !response.location.empty()) {
        loading_ = false;
        std::string target = resolveUrl(url, response.location);
        if (!isWebUrl(target)) {
            // Only to another web page: a page on the network never opens local files.
            logTag("web", "load failed: %s: redirect to \"%s\" refused", url.c_str(),
                   response.location.c_str());
            fail(url);
            return;
        }
        int redirects = redirects_ + 1;
        if (redirects > kMaxRedirects) {
            logTag("web", "load failed: %s: more than %d redirects", url.c_str(), kMaxRedirects);
            fail(url);
            return;
        }
        start(target, Request::Redirect);
        redirects_ = redirects; // after start, which starts a count of its own
        return;
    }
    if (!isSuccess(response.status) || !page) {
        logTag("web", "load failed: %s: HTTP %ld", url.c_str(), response.status);
        fail(url);
        return;
    }
    if (page->truncated) {
        // Half a page is not the page: a nesting past the limit is a failed load.
        logTag("web", "load failed: %s: nested deeper than %d elements", url.c_str(),
               WebPage::kMaxNesting);
        fail(url);
        return;
    }
    page_ = std::move(*page);
    markup_ = std::make_shared<const std::string>(std::move(page_.markup));
    page_.markup.clear();
    textures_.clear();
    pictureSizes_.clear();
    scroll_ = 0;
    requestLayout();
    loadPictures();
}

void WebView::requestLayout() {
    if (layoutRunning_) {
        layoutWanted_ = true; // once the one out is back
        return;
    }
    layoutRunning_ = true;
    layoutWanted_ = false;
    if (!cancel_) cancel_ = WebLoader::makeToken();
    PageLayout::Options options;
    options.width = contentSize().width;
    options.fontSize = scalesToFit_ ? kFitFontSize : kFontSize;
    options.fitPictures = scalesToFit_;
    options.pictureSizes = pictureSizes_;
    options.text = Label::rasterizer();
    options.pixelScale = NodeContext::current().contentScaleFactor();
    if (showsTitle_) options.title = page_.title;
    uint64_t generation = generation_;
    WeakRef<WebView> self(this);
    WebLoader::instance().submit(
        [self, generation, markup = markup_, options = std::move(options)](
            const std::atomic<bool>& cancelled) -> std::function<void()> {
            if (cancelled) return {}; // the page was closed or replaced meanwhile
            auto layout = std::make_shared<const PageLayout>(PageLayout::layout(*markup, options));
            return [self, generation, layout = std::move(layout)] {
                if (WebView* view = self.get(); view && view->generation_ == generation)
                    view->onLayout(layout);
            };
        },
        cancel_);
}

void WebView::onLayout(std::shared_ptr<const PageLayout> layout) {
    layoutRunning_ = false;
    if (layout->simplified && !layoutWanted_)
        logTag("web", "%s: nested too deeply to lay out in time; its words are shown plain",
               url_.c_str());
    if (layoutWanted_) {
        // Already out of date (a picture's size or the view's width changed).
        requestLayout();
        return;
    }
    if (next_) removeChild(next_);
    auto next = Node::create();
    next->setVisible(false);
    next_ = next.get();
    addChild(next);
    building_ = std::move(layout);
    buildingNodes_.assign(building_->items.size(), nullptr);
    built_ = 0;
    buildSomeItems();
}

void WebView::buildSomeItems() {
    if (!building_) return;
    size_t bytes = 0;
    size_t made = 0;
    const auto& items = building_->items;
    while (built_ < items.size() && made < kItemsPerFrame && bytes < kTextBytesPerFrame) {
        const PageLayout::Item& item = items[built_];
        buildingNodes_[built_] = makeNode(item);
        bytes += item.text.size();
        ++made;
        ++built_;
    }
    if (built_ < items.size()) {
        scheduleUpdate();
        return;
    }
    // All built: the new layout takes the old one's place at once.
    removeChild(content_);
    content_ = next_;
    next_ = nullptr;
    content_->setVisible(true);
    shown_ = std::move(building_);
    shownNodes_ = std::move(buildingNodes_);
    buildingNodes_.clear();
    built_ = 0;
    contentHeight_ = shown_->height;
    if (shown_->hasBackground) {
        background_->setColor({shown_->background.r, shown_->background.g, shown_->background.b});
        background_->setOpacity(shown_->background.a);
    } else {
        background_->setColor({255, 255, 255});
        background_->setOpacity(255);
    }
    setScrollOffset(scroll_);
    finishIfDone();
}

Node* WebView::makeNode(const PageLayout::Item& item) {
    using Kind = PageLayout::Item::Kind;
    if (item.kind == Kind::Picture) return makePicture(item, next_);
    RefPtr<Node> node;
    if (item.kind == Kind::Box) {
        node = LayerColor::create(item.colour, item.rect.size);
        node->setAnchorPoint({0, 1});
        node->setIgnoreAnchorPointForPosition(false);
    } else {
        auto label = Label::createWithSystemFont(item.text, item.bold ? "Bold" : "", item.fontSize);
        label->updateTexture();        // now, in this frame's share, not when first drawn
        label->setAnchorPoint({0, 1}); // the text hangs below its position
        label->setColor({item.colour.r, item.colour.g, item.colour.b});
        if (item.colour.a < 255) label->setOpacity(item.colour.a);
        node = label;
    }
    node->setPosition(item.rect.minX(), -item.rect.minY());
    next_->addChild(node);
    return node.get();
}

Node* WebView::makePicture(const PageLayout::Item& item, Node* parent) {
    auto it = textures_.find(item.url);
    if (it == textures_.end()) return nullptr; // until it arrives
    Texture* texture = it->second.get();
    Size natural = texture->contentSize();
    if (natural.width <= 0 || natural.height <= 0) return nullptr;
    auto sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 1});
    sprite->setScaleX(item.rect.size.width / natural.width);
    sprite->setScaleY(item.rect.size.height / natural.height);
    sprite->setPosition(item.rect.minX(), -item.rect.minY());
    parent->addChild(sprite);
    return sprite.get();
}

void WebView::update(float) {
    RefPtr<WebView> keep(this); // the finish callback may take the view off the stage
    if (building_) buildSomeItems();
    showSomePictures();
    if (!building_ && arrived_.empty()) unscheduleUpdate();
    finishIfDone();
}

void WebView::loadPictures() {
    // A page on the network may not show local files; a local page may.
    std::string fileRoot = isFileUrl(url_) ? FileUtils::instance().resourceRoot() : std::string();
    // One load for each picture URL, however often the page shows it.
    std::map<std::string, std::vector<size_t>> byUrl;
    for (size_t i = 0; i < page_.pictures.size(); ++i)
        byUrl[page_.pictures[i].url].push_back(i);
    uint64_t generation = generation_;
    WeakRef<WebView> self(this);
    for (auto& entry : byUrl) {
        // Plain references: Clang 14 cannot capture structured bindings.
        const std::string& url = entry.first;
        const std::vector<size_t>& indices = entry.second;
        ++picturesPending_;
        WebLoader::instance().submit(
            [self, generation, url, fileRoot,
             indices](const std::atomic<bool>& cancelled) -> std::function<void()> {
                std::string error;
                auto image = loadPicture(url, fileRoot, cancelled, error);
                return [self, generation, url, indices, image = std::move(image), error] {
                    if (!image)
                        logTag("web", "picture not shown: %s: %s", url.c_str(), error.c_str());
                    if (WebView* view = self.get()) view->onPicture(generation, indices, image);
                };
            },
            cancel_);
    }
}

void WebView::onPicture(uint64_t generation, const std::vector<size_t>& indices,
                        std::shared_ptr<DecodedImage> image) {
    if (generation != generation_) return;
    if (image) {
        // Laid out again with its own size, at once: even where the page
        // gives one, its proportions may count (a picture narrowed to fit).
        // The page then ends the same, whenever its pictures arrive.
        const std::string& url = page_.pictures[indices.front()].url;
        float scale = NodeContext::current().contentScaleFactor();
        pictureSizes_[url] = {static_cast<float>(image->width) / scale,
                              static_cast<float>(image->height) / scale};
        requestLayout();
    }
    // Made textures in this frame's update, as many as its share allows.
    arrived_.push_back({indices, std::move(image)});
    scheduleUpdate();
}

void WebView::showSomePictures() {
    long pixels = 0;
    while (!arrived_.empty() && pixels < kPicturePixelsPerFrame) {
        Arrived next = std::move(arrived_.front());
        arrived_.pop_front();
        if (next.image) pixels += static_cast<long>(next.image->width) * next.image->height;
        showPicture(next.indices, std::move(next.image));
    }
}

void WebView::showPicture(const std::vector<size_t>& indices, std::shared_ptr<DecodedImage> image) {
    if (image) {
        // Made here: textures belong to the frame-loop thread.
        const std::string& url = page_.pictures[indices.front()].url;
        RefPtr<Texture> texture =
            Texture::createFromPixels(image->width, image->height, std::move(image->rgba), url);
        textures_[url] = texture;
        auto fill = [&](const std::shared_ptr<const PageLayout>& layout, std::vector<Node*>& nodes,
                        size_t count, Node* parent) {
            if (!layout) return;
            for (size_t i = 0; i < count; ++i) {
                const PageLayout::Item& item = layout->items[i];
                if (item.kind == PageLayout::Item::Kind::Picture && item.url == url && !nodes[i])
                    nodes[i] = makePicture(item, parent);
            }
        };
        fill(shown_, shownNodes_, shownNodes_.size(), content_);
        fill(building_, buildingNodes_, built_, next_);
        placeNodes();
    }
    if (picturesPending_ > 0) --picturesPending_;
    finishIfDone();
}

void WebView::finishIfDone() {
    if (!loading_ || picturesPending_ > 0 || layoutRunning_ || layoutWanted_ || building_ ||
        !arrived_.empty())
        return;
    loading_ = false;
    if (didFinishLoading) didFinishLoading(this, url_);
}

void WebView::fail(const std::string& url) {
    loading_ = false;
    if (didFailLoading) didFailLoading(this, url);
}

float WebView::maxScrollOffset() const {
    // Content 900 high in a view 400 high scrolls up to 500; content that fits does not scroll.
    return std::max(0.0f, contentHeight_ - contentSize().height);
}

void WebView::setScrollOffset(float offset) {
    scroll_ = std::clamp(offset, 0.0f, maxScrollOffset());
    placeNodes();
}

void WebView::placeNodes() {
    float height = contentSize().height;
    // The page's top at the view's top, moved up by the scroll.
    content_->setPosition(0, height + scroll_);
    if (next_) next_->setPosition(0, height + scroll_);
    if (!shown_) return;
    for (size_t i = 0; i < shownNodes_.size(); ++i) {
        Node* node = shownNodes_[i];
        if (!node) continue;
        // Nodes wholly outside the view are hidden, so nothing can find or tap them.
        const Rect& r = shown_->items[i].rect;
        node->setVisible(r.maxY() > scroll_ && r.minY() < scroll_ + height);
    }
}

int WebView::linkAt(Vec2 world) const {
    if (!shown_) return -1;
    Vec2 local = convertToNodeSpace(world);
    Size size = contentSize();
    if (local.x < 0 || local.x > size.width || local.y < 0 || local.y > size.height) return -1;
    Vec2 onPage{local.x, size.height - local.y + scroll_};
    // The innermost link is the last one found.
    for (size_t i = shown_->links.size(); i > 0; --i)
        for (const Rect& area : shown_->links[i - 1].areas)
            if (area.contains(onPage)) return static_cast<int>(i - 1);
    return -1;
}

void WebView::follow(int link) {
    std::string target = shown_->links[static_cast<size_t>(link)].url;
    start(target, Request::Tap);
}

Node* WebView::nodeShowing(std::string_view text) const {
    if (!shown_) return nullptr;
    std::string wanted = WebPage::rowText(text);
    int link = -1;
    for (size_t i = 0; i < shown_->links.size() && link < 0; ++i)
        if (shown_->links[i].text == wanted) link = static_cast<int>(i);
    for (size_t i = 0; i < shownNodes_.size(); ++i) {
        Node* node = shownNodes_[i];
        if (!node || !node->isVisible()) continue;
        const PageLayout::Item& item = shown_->items[i];
        if (item.kind == PageLayout::Item::Kind::Picture && link >= 0 && item.link == link)
            return node;
        if (item.kind != PageLayout::Item::Kind::Text) continue;
        if ((link >= 0 && item.link == link) || WebPage::rowText(item.text) == wanted) return node;
    }
    return nullptr;
}

void WebView::visit(DrawList& list, const Affine& parentWorld, float parentOpacity) {
    if (!isVisible()) return;
    unclipped_.clear();
    Node::visit(unclipped_, parentWorld, parentOpacity);
    Affine world = parentWorld * nodeToParentTransform();
    // The collected quads are in the draw list's coordinates; the inverse brings them into the
    // view's own, where the clip rectangle is upright even if the view is turned or scaled.
    Affine toLocal = world.inverse();
    for (const DrawQuad& quad : unclipped_.quads())
        addClipped(list, quad, world, toLocal, contentSize());
}

} // namespace engine
