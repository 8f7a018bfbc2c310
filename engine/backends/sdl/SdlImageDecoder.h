#pragma once

#include "engine/render/ImageDecoder.h"

namespace engine::sdl {

/// PNG and JPEG through SDL2_image; other formats are refused, so a page
/// from the network reaches only those two decoders.
class SdlImageDecoder : public ImageDecoder {
public:
    /// Loads the PNG and JPEG decoders once and installs the process-wide
    /// decoder with ImageDecoder::install. Call it on the frame-loop thread
    /// before any other thread decodes. False (logged) when SDL2_image can
    /// load neither; pictures then fail to load.
    static bool install();
    /// Removes it again; no thread may be decoding.
    static void uninstall();

    bool decode(const uint8_t* data, size_t size, DecodedImage& image,
                std::string& error) const override;
};

} // namespace engine::sdl
