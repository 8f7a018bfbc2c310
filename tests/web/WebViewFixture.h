#pragma once

#include "../engine/EngineFixture.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Sprite.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/web/WebLoader.h"
#include "engine/web/WebView.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

/// A running scene with one full-screen web view whose callbacks are
/// recorded; loads are settled by stepping frames.
class WebViewFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        savedRoot_ = engine::FileUtils::instance().resourceRoot();
        view_ = engine::WebView::create({320, 480});
        view_->setShowsTitle(true); // the pages here are read from their title row down
        view_->shouldStartLoading = [this](engine::WebView* view, const std::string& url) {
            asked_.push_back(url);
            requests_.push_back(view->request());
            return refuse_.empty() || url.find(refuse_) == std::string::npos;
        };
        view_->didFinishLoading = [this](engine::WebView*, const std::string& url) {
            finished_.push_back(url);
        };
        view_->didFailLoading = [this](engine::WebView*, const std::string& url) {
            failed_.push_back(url);
        };
        scene_->addChild(view_);
    }

    void TearDown() override {
        // No loader thread carries on into the next test.
        engine::WebLoader::instance().shutdown();
        view_.reset();
        engine::FileUtils::instance().setResourceRoot(savedRoot_);
        EngineFixture::TearDown();
    }

    /// Steps frames until no load is pending and the results are delivered.
    void settle() {
        // Work may ask for more as it is delivered (a picture, a new layout).
        auto& queue = engine::MainThreadQueue::instance();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            while (queue.pending() > 0 && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                frames(1);
            }
            frames(2);
        } while (queue.pending() > 0 && std::chrono::steady_clock::now() < deadline);
    }

    void load(const std::string& url) {
        view_->loadURL(url);
        settle();
    }

    /// A tap: down, then up a frame later, at a design point.
    void tap(engine::Vec2 p) {
        down(p);
        up(p);
    }

    /// The centre on screen of the first visible part of a link that reads
    /// `text`, or of a line that does (as laid out: the tests draw no
    /// glyphs); fails the test when the view shows none.
    engine::Vec2 pointOf(const std::string& text) const {
        const engine::PageLayout* layout = view_->layout();
        EXPECT_NE(view_->nodeShowing(text), nullptr) << "nothing shows \"" << text << "\"";
        if (!layout) return {-1, -1};
        float top = view_->scrollOffset(), bottom = top + view_->contentSize().height;
        auto onScreen = [&](const engine::Rect& r) {
            float y = std::clamp(r.minY() + r.size.height / 2, top + 1, bottom - 1);
            return view_->convertToWorldSpace(
                {r.minX() + r.size.width / 2, view_->contentSize().height - y + top});
        };
        for (const auto& link : layout->links)
            if (link.text == text)
                for (const engine::Rect& r : link.areas)
                    if (r.maxY() > top && r.minY() < bottom) return onScreen(r);
        for (const auto& item : layout->items)
            if (item.text == text && item.rect.maxY() > top && item.rect.minY() < bottom)
                return onScreen(item.rect);
        return {-1, -1};
    }

    /// The sprites the view shows (its pictures), in row order.
    std::vector<engine::Sprite*> pictureSprites() const {
        std::vector<engine::Sprite*> out;
        std::vector<engine::Node*> stack{view_.get()};
        while (!stack.empty()) {
            engine::Node* n = stack.back();
            stack.pop_back();
            if (auto* s = dynamic_cast<engine::Sprite*>(n)) out.push_back(s);
            for (auto it = n->children().rbegin(); it != n->children().rend(); ++it)
                stack.push_back(*it);
        }
        return out;
    }

    engine::RefPtr<engine::WebView> view_;
    std::vector<std::string> asked_, finished_, failed_;
    std::vector<engine::WebView::Request> requests_; // what asked_ each was
    std::string refuse_;
    std::string savedRoot_;
};
