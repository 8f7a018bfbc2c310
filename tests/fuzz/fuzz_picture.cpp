// Feeds arbitrary bytes to the picture decoder (SDL2_image behind the
// engine's decoder interface). Besides not crashing: whatever decodes had a
// header telling its size, within the limit on each side, and the pixels
// the decoder promises.

#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/platform/Log.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/ImageSize.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        engine::setLogEcho(false);
        return engine::sdl::SdlImageDecoder::install();
    }();
    if (!installed) __builtin_trap();
    int width = 0, height = 0;
    bool header = engine::readImageSize(data, size, width, height);
    engine::DecodedImage image;
    std::string error;
    bool ok = engine::decodeImage(data, size, image, error);
    if (ok) {
        if (!header || width > engine::kMaxImageSide || height > engine::kMaxImageSide)
            __builtin_trap();
        if (image.width > engine::kMaxImageSide || image.height > engine::kMaxImageSide)
            __builtin_trap();
        if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
            __builtin_trap();
    } else if (error.empty() || !image.rgba.empty()) {
        __builtin_trap();
    }
    return 0;
}
