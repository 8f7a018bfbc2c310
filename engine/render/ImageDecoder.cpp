/*
 * Checks encoded pictures before and after handing them to one process-wide decoder, which is held
 * in an atomic pointer. The file route loads all the bytes and then takes the memory route. That
 * one reads the size from the header, applies the side limit, decodes and verifies the result.
 */
#include "engine/render/ImageDecoder.h"

#include "engine/render/ImageSize.h"

#include <atomic>
#include <fstream>
#include <iterator>

namespace engine {
namespace {
// Read from loader threads while the frame loop runs, hence atomic.
std::atomic<const ImageDecoder*> gDecoder{nullptr};
} // namespace

void ImageDecoder::install(const ImageDecoder* decoder) {
    // The release store pairs with the acquire load in installed(), so a thread that sees the
    // pointer also sees the decoder as it was set up before this call.
    gDecoder.store(decoder, std::memory_order_release);
}

const ImageDecoder* ImageDecoder::installed() {
    return gDecoder.load(std::memory_order_acquire);
}

bool decodeImage(const uint8_t* data, size_t size, DecodedImage& image, std::string& error) {
    const ImageDecoder* decoder = ImageDecoder::installed();
    if (!decoder) {
        error = "no picture decoder is installed";
        return false;
    }
    image = {};
    int width = 0, height = 0;
    if (!readImageSize(data, size, width, height)) {
        error = "not a PNG or JPEG picture whose header tells its size";
        return false;
    }
    if (width > kMaxImageSide || height > kMaxImageSide) {
        error = "declares " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than " + std::to_string(kMaxImageSide) + " on a side";
        return false;
    }
    if (!decoder->decode(data, size, image, error)) return false;
    // Negative sides are ruled out first, since the cast to size_t would wrap them to huge values.
    // A 2 x 3 picture must bring exactly 24 bytes.
    if (image.width < 0 || image.height < 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "the decoder returned a malformed picture";
        image = {};
        return false;
    }
    return true;
}

bool decodeImageFile(const std::string& path, DecodedImage& image, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read the file";
        return false;
    }
    return decodeImage(bytes.data(), bytes.size(), image, error);
}

} // namespace engine
