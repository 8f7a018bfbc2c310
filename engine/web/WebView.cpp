#include "engine/web/WebView.h"

#include "engine/files/FileUtils.h"
#include "engine/node/Label.h"
#include "engine/node/Layer.h"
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

constexpr float kMargin = 8;
constexpr Color3B kLinkColour{30, 70, 170};
constexpr Color3B kTitleColour{40, 40, 40};
constexpr Color3B kTextColour{50, 40, 30};
constexpr Color3B kHeadingColour{150, 50, 30};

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
        pressedRow_ = rowAt(t.location);
        dragging_ = false;
        dragStartY_ = local.y;
        dragStartScroll_ = scroll_;
        return true;
    };
    listener_->onMoved = [this](const Touch& t) {
        float dy = convertToNodeSpace(t.location).y - dragStartY_;
        if (!dragging_ && std::fabs(dy) > kDragSlop) {
            dragging_ = true;
            pressedRow_ = -1;
        }
        // Content follows the finger: lifting it shows what is further down.
        if (dragging_) setScrollOffset(dragStartScroll_ + dy);
    };
    listener_->onEnded = [this](const Touch& t) {
        int row = dragging_ ? -1 : rowAt(t.location);
        bool tapped = row >= 0 && row == pressedRow_;
        pressedRow_ = -1;
        dragging_ = false;
        if (tapped) follow(row);
    };
    listener_->onCancelled = [this](const Touch&) {
        pressedRow_ = -1;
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
}

void WebView::onEnter() {
    Node::onEnter();
    // Again after a cleanup took it away: a view put back on stage hears touches.
    if (!listener_->isRegistered()) addTouchListener(listener_);
    if (built_ < rows_.size() || !arrived_.empty()) scheduleUpdate(); // work still to do
}

void WebView::onExit() {
    pressedRow_ = -1;
    dragging_ = false;
    // A page closed (or its screen left) keeps no loader thread waiting.
    stopLoading();
    Node::onExit();
}

void WebView::setContentSize(Size size) {
    Node::setContentSize(size);
    if (!background_) return; // still being built
    background_->setContentSize(size);
    buildRows();
}

void WebView::setScalesPageToFit(bool fit) {
    if (fit == scalesToFit_) return;
    scalesToFit_ = fit;
    buildRows();
}

void WebView::setShowsTitle(bool shows) {
    if (shows == showsTitle_) return;
    showsTitle_ = shows;
    buildRows();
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
    pictures_.assign(page_.pictures.size(), nullptr);
    scroll_ = 0;
    buildRows();
    loadPictures();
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
    // Shown in this frame's update, as many as its share allows.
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
        for (size_t i : indices)
            pictures_[i] = texture;
        bool changed = false;
        for (size_t r = 0; r < built_; ++r) {
            Row& row = rows_[r];
            if (row.kind != Row::Kind::Picture ||
                std::find(indices.begin(), indices.end(), row.picture) == indices.end())
                continue;
            fillPictureRow(row);
            changed = true;
        }
        if (changed) layout();
    }
    if (picturesPending_ > 0) --picturesPending_;
    finishIfDone();
}

void WebView::finishIfDone() {
    if (!loading_ || picturesPending_ > 0 || built_ < rows_.size() || !arrived_.empty()) return;
    loading_ = false;
    if (didFinishLoading) didFinishLoading(this, url_);
}

void WebView::fail(const std::string& url) {
    loading_ = false;
    if (didFailLoading) didFailLoading(this, url);
}

void WebView::buildRows() {
    content_->removeAllChildren();
    rows_.clear();
    built_ = 0;
    if (showsTitle_ && !page_.title.empty()) rows_.push_back(Row{});
    for (const WebPage::Block& block : page_.blocks) {
        Row row;
        if (block.kind == WebPage::Block::Kind::Link) {
            row.kind = Row::Kind::Link;
            row.target = page_.links[block.index].url;
            row.link = block.index;
        } else if (block.kind == WebPage::Block::Kind::Text) {
            row.kind = Row::Kind::Text;
            row.link = block.index;
        } else {
            row.kind = Row::Kind::Picture;
            row.target = page_.pictures[block.index].link;
            row.picture = block.index;
        }
        rows_.push_back(row);
    }
    buildSomeRows();
}

void WebView::buildSomeRows() {
    // Each row's text is rasterised as it is built: a long page is built
    // over a few frames, so that none of them takes longer than it should.
    size_t bytes = 0;
    size_t rows = 0;
    while (built_ < rows_.size() && rows < kRowsPerFrame && bytes < kTextBytesPerFrame) {
        Row& row = rows_[built_++];
        ++rows;
        if (row.kind == Row::Kind::Title) {
            addText(row, page_.title, kTitleColour);
            bytes += page_.title.size();
        } else if (row.kind == Row::Kind::Link) {
            const std::string& text = page_.links[row.link].text;
            addText(row, text, kLinkColour);
            bytes += text.size();
        } else if (row.kind == Row::Kind::Text) {
            const WebPage::Text& text = page_.texts[row.link];
            addText(row, text.text, text.level ? kHeadingColour : kTextColour, text.level);
            bytes += text.text.size();
        } else {
            fillPictureRow(row);
            bytes += WebPage::kMaxTextBytes; // at most, as its alternative text
        }
    }
    layout();
    if (built_ < rows_.size()) scheduleUpdate();
}

void WebView::update(float) {
    RefPtr<WebView> keep(this); // the finish callback may take the view off the stage
    if (built_ < rows_.size()) buildSomeRows();
    showSomePictures();
    if (built_ == rows_.size() && arrived_.empty()) unscheduleUpdate();
    finishIfDone();
}

void WebView::fillPictureRow(Row& row) {
    if (row.node) content_->removeChild(row.node);
    row.node = nullptr;
    row.height = 0;
    row.inset = 0;
    const WebPage::Picture& picture = page_.pictures[row.picture];
    Size view = contentSize();
    if (Texture* texture = pictures_[row.picture].get()) {
        // The page's own size when it gives one, else the picture's in design units.
        Size natural = texture->contentSize();
        Size shown = natural;
        if (picture.width > 0 && picture.height > 0)
            shown = {picture.width, picture.height};
        else if (picture.width > 0 && natural.width > 0)
            shown = {picture.width, natural.height * picture.width / natural.width};
        else if (picture.height > 0 && natural.height > 0)
            shown = {natural.width * picture.height / natural.height, picture.height};
        if (scalesToFit_ && shown.width > view.width && shown.width > 0)
            shown = {view.width, shown.height * view.width / shown.width};
        if (natural.width <= 0 || natural.height <= 0 || shown.width <= 0 || shown.height <= 0)
            return;
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({0, 1});
        sprite->setScaleX(shown.width / natural.width);
        sprite->setScaleY(shown.height / natural.height);
        content_->addChild(sprite);
        row.node = sprite.get();
        row.height = shown.height;
        return;
    }
    if (!row.target.empty()) {
        // Until it arrives (or if it never does) the link stays usable as text.
        addText(row, picture.alt.empty() ? WebPage::rowText(row.target) : picture.alt, kLinkColour);
    }
}

void WebView::addText(Row& row, const std::string& text, Color3B colour, int heading) {
    // Wrapped at the row's width and as tall as the text; rasterised now,
    // once per page, so that the row can be as tall as the text needs. A
    // heading is larger by its rank (h1 the most).
    float size = scalesToFit_ ? 12 : 16;
    if (heading > 0) size += static_cast<float>(std::max(0, 4 - heading)) * 2;
    auto label =
        Label::createWithSystemFont(text, "", size, {contentSize().width - 2 * kMargin, 0});
    label->updateTexture();
    Texture* texture = label->texture();
    float textHeight = texture ? texture->contentSize().height : 0;
    row.height = std::max(kRowHeight, std::ceil(textHeight) + kMargin);
    row.inset = (row.height - textHeight) / 2;
    label->setAnchorPoint({0, 1}); // the text hangs below its position
    label->setColor(colour);
    content_->addChild(label);
    row.node = label.get();
}

void WebView::layout() {
    float top = 0;
    for (Row& row : rows_) {
        row.top = top;
        top += row.height;
    }
    contentHeight_ = top;
    setScrollOffset(scroll_);
}

float WebView::maxScrollOffset() const {
    return std::max(0.0f, contentHeight_ - contentSize().height);
}

void WebView::setScrollOffset(float offset) {
    scroll_ = std::clamp(offset, 0.0f, maxScrollOffset());
    placeRows();
}

void WebView::placeRows() {
    float height = contentSize().height;
    content_->setPosition(0, scroll_);
    for (const Row& row : rows_) {
        if (!row.node) continue;
        float x = row.kind == Row::Kind::Picture && dynamic_cast<Sprite*>(row.node) ? 0 : kMargin;
        row.node->setPosition(x, height - row.top - row.inset);
        // Rows wholly outside the view are hidden, so nothing can find or tap them.
        float rowTop = height - row.top + scroll_;
        row.node->setVisible(rowTop > 0 && rowTop - row.height < height);
    }
}

int WebView::rowAt(Vec2 world) const {
    Vec2 local = convertToNodeSpace(world);
    Size size = contentSize();
    if (local.x < 0 || local.x > size.width || local.y < 0 || local.y > size.height) return -1;
    float fromTop = size.height - local.y + scroll_;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        if (fromTop >= row.top && fromTop < row.top + row.height)
            return row.target.empty() ? -1 : static_cast<int>(i);
    }
    return -1;
}

void WebView::follow(int row) {
    std::string target = rows_[static_cast<size_t>(row)].target;
    start(target, Request::Tap);
}

void WebView::visit(DrawList& list, const Affine& parentWorld, float parentOpacity) {
    if (!isVisible()) return;
    unclipped_.clear();
    Node::visit(unclipped_, parentWorld, parentOpacity);
    Affine world = parentWorld * nodeToParentTransform();
    Affine toLocal = world.inverse();
    for (const DrawQuad& quad : unclipped_.quads())
        addClipped(list, quad, world, toLocal, contentSize());
}

} // namespace engine
