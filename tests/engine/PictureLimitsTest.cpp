// Pictures that would cost too much or failed once: a declared size beyond
// the limit is refused from the header alone, and a picture that failed is
// not decoded again.

#include "../files/LogCapture.h"
#include "EngineFixture.h"
#include "PictureFiles.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/ImageSize.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// CRC-32 as PNG chunks use it, worked out bit by bit without a table: the register starts as all
// ones and is complemented at the end.
uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in just for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Overwrites four bytes in place, highest first, so the string must already reach at + 4; 30000
// (0x7530) becomes 00 00 75 30.
void putBigEndian(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// `png` with its header claiming `width` x `height`, checksum mended so that
// only the size is a lie.
std::string claiming(std::string png, uint32_t width, uint32_t height) {
    // A PNG's width sits at byte 16 and its height at byte 20, after the 8-byte signature and the
    // first chunk's length and type.
    putBigEndian(png, 16, width);
    putBigEndian(png, 20, height);
    // Must come last, since the checksum covers the new sizes: 17 bytes from offset 12, the 4 of
    // the chunk type and the 13 of header data. It is stored right after them, at 29.
    putBigEndian(png, 29, crc32(reinterpret_cast<const uint8_t*>(png.data()) + 12, 17));
    return png;
}

// Counts the decodes that reach the real decoder.
class CountingDecoder : public ImageDecoder {
public:
    explicit CountingDecoder(const ImageDecoder* inner) : inner_(inner) {}
    bool decode(const uint8_t* data, size_t size, DecodedImage& image,
                std::string& error) const override {
        // Counted before the call is passed on, so a decode that fails counts too.
        ++calls;
        return inner_->decode(data, size, image, error);
    }
    // Mutable because decode() is const, atomic because prefetched pictures are decoded on another
    // thread than the one that reads the count.
    mutable std::atomic<int> calls{0};

private:
    const ImageDecoder* inner_;
};

class PictureLimits : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_NE(ImageDecoder::installed(), nullptr);
        real_ = ImageDecoder::installed();
        counting_ = std::make_unique<CountingDecoder>(real_);
        ImageDecoder::install(counting_.get());
    }
    void TearDown() override {
        // The order matters: a frame takes in the pending background answers, then the textures
        // go, and the real decoder is put back while counting_ still exists, so the installed
        // pointer does not outlive its object.
        MainThreadQueue::instance().waitUntilIdle(std::chrono::seconds(10));
        frames(1);
        TextureCache::instance().removeAllTextures();
        ImageDecoder::install(real_);
        EngineFixture::TearDown();
    }
    int decodes() const { return counting_->calls; }

    PictureFiles files;
    const ImageDecoder* real_ = nullptr;
    std::unique_ptr<CountingDecoder> counting_;
};

} // namespace

// The limit is inclusive: a side of kMaxImageSide decodes and one pixel more does not, be it the
// width of a PNG or the height of a JPEG.
TEST_F(PictureLimits, ADeclaredSizeBeyondTheLimitIsRefusedBeforeDecoding) {
    const std::string small = readAll(files.picture("small.png", 3, 2));
    ASSERT_FALSE(small.empty());
    struct Case {
        const char* what;
        std::string bytes;
        bool decoded;
    } cases[] = {
        {"30000 x 30000 claimed", claiming(small, 30000, 30000), false},
        {"one pixel too wide", readAll(files.picture("wide.png", kMaxImageSide + 1, 1)), false},
        {"one pixel too tall", readAll(files.picture("tall.jpg", 1, kMaxImageSide + 1)), false},
        {"at the limit", readAll(files.picture("edge.png", kMaxImageSide, 1)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A picture that could not be written reads as no bytes and would be refused for the wrong
        // reason.
        ASSERT_GT(c.bytes.size(), 24u);
        const int before = decodes();
        DecodedImage image;
        std::string error;
        bool ok = decodeImage(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(),
                              image, error);
        EXPECT_EQ(ok, c.decoded) << error;
        EXPECT_EQ(decodes() - before, c.decoded ? 1 : 0) << "the decoder never sees it";
        if (!c.decoded) {
            EXPECT_NE(error.find("more than 4096 on a side"), std::string::npos) << error;
            EXPECT_TRUE(image.rgba.empty());
        }
    }

    // Through the texture cache: one log line, once.
    const std::string path = files.file("huge.png", claiming(small, 30000, 30000));
    LogCapture log("texture");
    EXPECT_EQ(TextureCache::instance().addImage(path), nullptr);
    // Answered from the remembered failure: null again, but no second log line.
    EXPECT_EQ(TextureCache::instance().addImage(path), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("30000 x 30000"), std::string::npos) << log.lines()[0];
}

TEST_F(PictureLimits, APictureThatFailedIsNotDecodedAgain) {
    const std::string whole = files.picture("whole.png", 40, 30);
    ASSERT_FALSE(whole.empty());
    auto& cache = TextureCache::instance();
    // Each pass cuts a file of its own name; otherwise the second would meet the failure
    // remembered from the first.
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "in the background" : "at once");
        // Its header is sound, so only the decoder can tell.
        const std::string cut =
            files.truncated(background ? "cut-later.png" : "cut.png", whole, 80);
        LogCapture log("texture");
        const int before = decodes();
        if (background) {
            cache.prefetch({cut});
            ASSERT_TRUE(MainThreadQueue::instance().waitUntilIdle(std::chrono::seconds(10)));
            frames(1);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cache.addImage(cut), nullptr);
        // At once, the first of the three requests decodes and the other two do not; in the
        // background the prefetch has used up the one decode, so the three requests add none.
        EXPECT_EQ(decodes() - before, 1);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(cache.hasFailed(cut));
    }
    cache.removeAllTextures();
    EXPECT_FALSE(cache.hasFailed(files.path("cut.png"))) << "removing everything forgets too";
}

TEST(PictureHeaders, SizesAreReadFromBytesInMemoryAsFromFiles) {
    PictureFiles files;
    for (const char* name : {"a.png", "b.jpg"}) {
        const std::string path = files.picture(name, 21, 9);
        const std::string bytes = readAll(path);
        int w = 0, h = 0;
        ASSERT_TRUE(
            readImageSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), w, h))
            << name;
        EXPECT_EQ(w, 21);
        EXPECT_EQ(h, 9);
        // The PNG height ends at byte 24, so 23 bytes is one short of a whole size.
        for (size_t cut : {size_t{0}, size_t{1}, size_t{10}, size_t{23}})
            EXPECT_FALSE(readImageSize(reinterpret_cast<const uint8_t*>(bytes.data()), cut, w, h))
                << name << " cut to " << cut;
    }
}
