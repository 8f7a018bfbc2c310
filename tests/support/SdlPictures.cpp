// Test programs decode pictures the way the programs do: with the SDL
// backend's decoder, installed for the whole run.
#include "engine/backends/sdl/SdlImageDecoder.h"

#include <gtest/gtest.h>

namespace {

class SdlPictures : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(engine::sdl::SdlImageDecoder::install()); }
    void TearDown() override { engine::sdl::SdlImageDecoder::uninstall(); }
};

const ::testing::Environment* const gSdlPictures =
    ::testing::AddGlobalTestEnvironment(new SdlPictures);

} // namespace
