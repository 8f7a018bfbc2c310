#pragma once

#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/platform/MainThreadQueue.h"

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

    engine::Scene* scene_ = nullptr;
};
