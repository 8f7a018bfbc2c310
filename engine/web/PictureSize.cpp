#include "engine/web/PictureSize.h"

#include <cstring>

namespace engine {
namespace {

uint32_t bigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

bool pngSize(const uint8_t* d, size_t n, int& w, int& h) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The first chunk is IHDR: width and height, four bytes each.
    if (n < 24 || std::memcmp(d, kSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0)
        return false;
    uint32_t pw = bigEndian(d + 16, 4), ph = bigEndian(d + 20, 4);
    if (pw == 0 || ph == 0 || pw > 0x7fffffff || ph > 0x7fffffff) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

bool jpegSize(const uint8_t* d, size_t n, int& w, int& h) {
    if (n < 4 || d[0] != 0xff || d[1] != 0xd8) return false;
    size_t i = 2;
    while (i + 4 <= n) {
        if (d[i] != 0xff) return false;
        uint8_t marker = d[i + 1];
        if (marker == 0xff) { // fill byte
            ++i;
            continue;
        }
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            i += 2; // markers without a length
            continue;
        }
        size_t length = bigEndian(d + i + 2, 2);
        if (length < 2) return false;
        // Start of frame (any kind but the huffman, arithmetic and JPEG-LS
        // tables that share the range): precision, height, width.
        bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (i + 9 > n || length < 7) return false;
            int ph = static_cast<int>(bigEndian(d + i + 5, 2));
            int pw = static_cast<int>(bigEndian(d + i + 7, 2));
            if (pw == 0 || ph == 0) return false;
            w = pw;
            h = ph;
            return true;
        }
        if (marker == 0xd9 || marker == 0xda) return false; // no frame before the data
        i += 2 + length;
    }
    return false;
}

} // namespace

bool declaredPictureSize(const uint8_t* data, size_t size, int& width, int& height) {
    if (!data) return false;
    return pngSize(data, size, width, height) || jpegSize(data, size, width, height);
}

} // namespace engine
