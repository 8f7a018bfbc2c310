#pragma once

#include "../engine/EngineFixture.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Sprite.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/web/WebLoader.h"
#include "engine/web/WebView.h"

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
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (engine::MainThreadQueue::instance().pending() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frames(1);
        }
        frames(2);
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
