/*
 * Finds a picture's pixel size by parsing the start of a PNG or the marker segments of a JPEG. The
 * two parsers are templates over a byte source, so the same code serves an open file and a memory
 * buffer. PNG is tried first, then JPEG; both rewind the source themselves, and the outputs are
 * written only on success.
 */
#include "engine/render/ImageSize.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

uint32_t bigEndian32(const uint8_t* p) {
    // The bytes are widened to unsigned before the shift, since a promoted int could overflow at
    // << 24. The bytes 00 00 01 2c give 300.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t bigEndian16(const uint8_t* p) {
    return (uint32_t{p[0]} << 8) | p[1];
}

// Bytes of a file, read as needed.
class FileSource {
public:
    explicit FileSource(std::ifstream& in) : in_(in) {}
    void rewind() {
        // A file shorter than a PNG head leaves the fail bit set, and seekg would then do nothing,
        // so the JPEG attempt needs the flags cleared first.
        in_.clear();
        in_.seekg(0);
    }
    bool read(uint8_t* out, size_t n) {
        return static_cast<bool>(
            in_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n)));
    }
    int get() { return in_.get(); }
    // Seeking past the end of a file can succeed; the next get() then returns EOF, which ends
    // jpegSize with false.
    bool skip(uint32_t n) { return static_cast<bool>(in_.seekg(n, std::ios::cur)); }

private:
    std::ifstream& in_;
};

// Bytes in memory.
class MemorySource {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    void rewind() { at_ = 0; }
    bool read(uint8_t* out, size_t n) {
        // at_ never exceeds size_, so this subtraction cannot wrap, whereas at_ + n could.
        if (n > size_ - at_) return false;
        std::memcpy(out, data_ + at_, n);
        at_ += n;
        return true;
    }
    // Bytes come back as 0 to 255, so a 0xff byte stays distinct from EOF.
    int get() { return at_ < size_ ? data_[at_++] : EOF; }
    bool skip(uint32_t n) {
        if (n > size_ - at_) return false;
        at_ += n;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A PNG starts with its signature and then the IHDR chunk, whose first eight
// bytes are the width and height.
template <class Source> bool pngSize(Source& in, int& width, int& height) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::array<uint8_t, 24> head{};
    in.rewind();
    if (!in.read(head.data(), head.size())) return false;
    if (std::memcmp(head.data(), kSignature, sizeof kSignature) != 0) return false;
    // After the 8 signature bytes come the chunk length at 8, its type at 12, the width at 16 and
    // the height at 20.
    if (std::memcmp(head.data() + 12, "IHDR", 4) != 0 || bigEndian32(head.data() + 8) < 13)
        return false;
    uint32_t w = bigEndian32(head.data() + 16), h = bigEndian32(head.data() + 20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// A JPEG is a run of marker segments; the first start-of-frame segment
// (SOF0..SOF15 but DHT, JPG and DAC) holds the height and width. Segments
// before it are skipped by their length.
template <class Source> bool jpegSize(Source& in, int& width, int& height) {
    uint8_t b[2];
    in.rewind();
    if (!in.read(b, 2) || b[0] != 0xff || b[1] != 0xd8) return false;
    // The bound caps the work on input made of endless tiny segments; markers without a length
    // count too.
    for (int segments = 0; segments < 1024; ++segments) {
        int c = in.get();
        if (c != 0xff) return false;
        do
            c = in.get();
        while (c == 0xff); // fill bytes
        if (c == EOF) return false;
        auto marker = static_cast<uint8_t>(c);
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue; // no length
        if (marker == 0xd9 || marker == 0xda) return false; // image data before a frame
        uint8_t len[2];
        if (!in.read(len, 2)) return false;
        uint32_t length = bigEndian16(len);
        if (length < 2) return false;
        bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            uint8_t f[5];
            // The length counts its own two bytes, so 7 covers them plus one byte of precision,
            // two of height and two of width.
            if (length < 7 || !in.read(f, 5)) return false;
            uint32_t h = bigEndian16(f + 1), w = bigEndian16(f + 3);
            if (w == 0 || h == 0) return false;
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            return true;
        }
        // The two length bytes are already read: a length of 16 leaves 14 to skip before the next
        // marker.
        if (!in.skip(length - 2)) return false;
    }
    return false;
}

template <class Source> bool imageSize(Source& in, int& width, int& height) {
    return pngSize(in, width, height) || jpegSize(in, width, height);
}

} // namespace

bool readImageSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    FileSource source(in);
    return imageSize(source, width, height);
}

bool readImageSize(const uint8_t* data, size_t size, int& width, int& height) {
    if (!data) return false;
    MemorySource source(data, size);
    return imageSize(source, width, height);
}

} // namespace engine
