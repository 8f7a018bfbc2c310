#pragma once

#include "App/GameApp.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/host/HostChannel.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Trace.h"
#include "engine/settings/SettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

/// Collects trace lines so tests can see sounds, host calls and store writes.
class TraceCapture : public engine::trace::Sink {
public:
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
    /// Lines containing every one of `parts`.
    std::vector<std::string> matching(std::initializer_list<std::string_view> parts) const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            bool all = true;
            for (auto p : parts)
                all = all && l.find(p) != std::string::npos;
            if (all) out.push_back(l);
        }
        return out;
    }
    std::vector<std::string> lines;
};

/// A game with a fresh settings store, the built resources and a trace, and
/// the director stepped frame by frame.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kuri-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::SettingsStore::openShared((dir_ / "settings.sqlite").string());
        auto& director = engine::Director::instance();
        director.reset();
        director.setView(nullptr);
        engine::MainThreadQueue::instance().reset();
        engine::HostChannel::setCurrent(nullptr);
        engine::FileUtils::instance().setResourceRoot(KURI_RESOURCE_DIR);
        engine::FileUtils::instance().clearSearchPaths();
        engine::trace::setSink(&trace);
        app = std::make_unique<GameApp>();
    }

    void TearDown() override {
        engine::Director::instance().reset();
        app.reset();
        engine::trace::setSink(nullptr);
        engine::SettingsStore::shared().openInMemory();
        std::filesystem::remove_all(dir_);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Director::instance().mainLoop();
    }

    /// The built resource tree is there (the resource pack is part of the build).
    static bool haveResources() {
        return std::filesystem::exists(std::string(KURI_RESOURCE_DIR) + "/sound/click.mp3");
    }

    TraceCapture trace;
    std::unique_ptr<GameApp> app;
    std::filesystem::path dir_;
};
