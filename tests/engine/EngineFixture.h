#pragma once

#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/touch/TouchDispatcher.h"

#include <gtest/gtest.h>

/// A clean director with one running scene per test, stepped frame by frame.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = engine::Director::instance();
        d.reset();
        d.setDesignResolution({320, 480});
        d.setContentScaleFactor(2);
        d.setAnimationInterval(1.0 / 60);
        engine::MainThreadQueue::instance().reset();
        auto scene = engine::Scene::create();
        scene_ = scene.get();
        d.runWithScene(scene);
    }
    void TearDown() override { engine::Director::instance().reset(); }

    /// Runs `n` frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Director::instance().mainLoop();
    }
    int64_t frame() const { return engine::Director::instance().frame(); }

    engine::TouchDispatcher& touches() { return engine::Director::instance().touchDispatcher(); }
    /// Finger 0 down, moved or lifted at a design point, delivered in one frame.
    void down(engine::Vec2 p) {
        touches().queueBegan(0, p);
        frames(1);
    }
    void move(engine::Vec2 p) {
        touches().queueMoved(0, p);
        frames(1);
    }
    void up(engine::Vec2 p) {
        touches().queueEnded(0, p);
        frames(1);
    }

    engine::Scene* scene_ = nullptr;
};
