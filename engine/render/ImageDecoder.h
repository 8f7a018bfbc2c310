#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A decoded picture: RGBA bytes (8 bits each, straight alpha), row by row
/// from the top, width * height * 4 of them.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

/// Turns encoded picture bytes (PNG, JPEG) into pixels. A backend implements
/// it and the program installs it at start-up; textures are then made from
/// the decoded image on the frame-loop thread.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    /// Decodes `size` bytes at `data`. Safe to call from any thread at once.
    /// False, with a reason in `error`, when the bytes are not a picture it
    /// can read.
    virtual bool decode(const uint8_t* data, size_t size, DecodedImage& image,
                        std::string& error) const = 0;

    /// Installs the process-wide decoder (not owned; nullptr removes it).
    /// Call it before any thread decodes and remove it after they stop.
    static void install(const ImageDecoder* decoder);
    /// The installed decoder, or nullptr.
    static const ImageDecoder* installed();
};

/// The most pixels a picture may have on either side: larger ones are
/// refused before they are decoded, whatever their header claims costing
/// nothing but the header.
inline constexpr int kMaxImageSide = 4096;

/// Decodes with the installed decoder; false ("no picture decoder is
/// installed" in `error`) when there is none. A picture whose header does
/// not tell its size, or tells more than kMaxImageSide on a side, is
/// refused before decoding (the reason in `error`). Safe from any thread.
bool decodeImage(const uint8_t* data, size_t size, DecodedImage& image, std::string& error);

/// Reads and decodes a picture file; false, with a reason in `error`, when
/// it cannot be read or decoded. Safe from any thread.
bool decodeImageFile(const std::string& path, DecodedImage& image, std::string& error);

} // namespace engine
