#pragma once

#include "BlockRasterizer.h"
#include "EngineFixture.h"
#include "engine/node/Label.h"

/// The engine fixture with labels drawn by the BlockRasterizer, so that a
/// label's picture size follows from its text alone.
class BlockTextFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Label::setRasterizer(&rasterizer_);
    }
    void TearDown() override {
        engine::Label::setRasterizer(nullptr);
        EngineFixture::TearDown();
    }

private:
    BlockRasterizer rasterizer_;
};
