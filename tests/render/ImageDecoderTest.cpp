/*
 * Feeds small pictures, encoded in memory, to decodeImage and checks the pixels, the refusals and
 * the error texts, then what Texture makes of the result. Nearly every test starts from the same
 * two-coloured picture, passed through encode and read back with pixel. The decoder is
 * process-wide and the tests expect it to be installed already; the one that removes it must put
 * it back before it ends. One test redirects the process's standard error for a moment, and
 * another decodes on four threads at once.
 */
#include "engine/render/ImageDecoder.h"

#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/render/Texture.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

// A 6 x 4 picture: left half opaque red, right half half-transparent green.
constexpr int kW = 6, kH = 4;

// The caller owns the surface and must free it. RGBA32 names the byte order in memory, so the
// bytes read R, G, B, A on any machine. Filling writes the colour without blending, which is how
// alpha 128 gets into the picture.
SDL_Surface* twoHalves() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, kW / 2, kH}, right{kW / 2, 0, kW / 2, kH};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 255, 0, 128));
    return s;
}

enum class Format { Png, Jpeg, Bmp };

std::vector<uint8_t> encode(Format format) {
    SDL_Surface* s = twoHalves();
    // A memory stream cannot grow, so this has to hold the largest encoding; 64 KiB is ample for
    // 24 pixels, and a write past it would show up in `rc`.
    std::vector<uint8_t> bytes(64 * 1024);
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 0 after the stream tells each writer to leave it open, because its position is read
    // next.
    int rc = format == Format::Png    ? IMG_SavePNG_RW(s, rw, 0)
             : format == Format::Jpeg ? IMG_SaveJPG_RW(s, rw, 0, 95)
                                      : SDL_SaveBMP_RW(s, rw, 0);
    EXPECT_EQ(rc, 0) << SDL_GetError();
    // After the last write the position is the encoded length; without the cut the tests would
    // pass on trailing zeros as part of the file.
    bytes.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return bytes;
}

// Rows are packed with no padding, 4 bytes a pixel: in the 6 x 4 picture (0, 3) lies at byte 72
// and (5, 0) at byte 20. The pointer is valid only as long as the image keeps its pixels.
const uint8_t* pixel(const DecodedImage& image, int x, int y) {
    return image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
}

TEST(ImageDecoderTest, PngKeepsEveryPixelAndItsAlpha) {
    std::vector<uint8_t> png = encode(Format::Png);
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(decodeImage(png.data(), png.size(), image, error)) << error;
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);
    ASSERT_EQ(image.rgba.size(), size_t{kW * kH * 4});
    // One pixel from each half, so a picture mirrored left to right would fail.
    const uint8_t* red = pixel(image, 0, kH - 1);
    const uint8_t* green = pixel(image, kW - 1, 0);
    // Widened to int so that gtest prints numbers rather than characters. Green stays 255 beside
    // alpha 128: the alpha is straight, as premultiplied pixels would hold 128.
    EXPECT_EQ(std::vector<int>(red, red + 4), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<int>(green, green + 4), (std::vector<int>{0, 255, 0, 128}));
}

TEST(ImageDecoderTest, JpegDecodesOpaqueNearItsColours) {
    std::vector<uint8_t> jpeg = encode(Format::Jpeg);
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(decodeImage(jpeg.data(), jpeg.size(), image, error)) << error;
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);
    // Lossy, and chroma is subsampled across the red/green edge: look at the
    // outer columns only, within a generous tolerance.
    const uint8_t* left = pixel(image, 0, 1);
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[1], 80);
    // JPEG has no alpha channel, so the decoder has to fill in opaque.
    EXPECT_EQ(left[3], 255);
}

TEST(ImageDecoderTest, RefusesWhatIsNotAPngOrJpeg) {
    std::vector<uint8_t> png = encode(Format::Png);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Half a PNG still begins with the whole 8-byte signature, so a look at the first bytes cannot
    // refuse it. The BMP is a sound picture, refused for its format alone.
    const Case cases[] = {
        {"a BMP", encode(Format::Bmp)},
        {"a truncated PNG", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"text", {'<', 'h', 't', 'm', 'l', '>'}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), image, error)) << c.name;
        // A refusal gives a reason and leaves no partly decoded pixels behind.
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(image.rgba.empty()) << c.name;
    }
}

// What a decoding library says about a broken picture is in the error the
// caller gets (and logs), never printed on standard error past the log.
TEST(ImageDecoderTest, ALibrarysComplaintsAreInTheErrorNotOnStandardError) {
    std::vector<uint8_t> png = encode(Format::Png);
    std::vector<uint8_t> badCrc = png;
    badCrc[29] ^= 0xff; // the IHDR chunk's CRC: signature, length, type, 13 bytes
    std::vector<uint8_t> badData = png;
    // The file ends with the 12-byte IEND chunk, and the 4 bytes before it are the CRC of the
    // pixel data, so 20 from the end is still in that data.
    badData[badData.size() - 20] ^= 0xff; // inside the compressed pixels
    // `bytes` refers to the vectors above and copies nothing. An empty `says` is found at position
    // 0 of any text, so that case asks for no particular wording.
    struct Case {
        const char* name;
        const std::vector<uint8_t>& bytes;
        const char* says;
    } cases[] = {{"a header with a bad CRC", badCrc, "CRC"}, {"damaged pixels", badData, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string captured = dir.path() + "/stderr.txt";
        // Text already buffered goes to the real standard error now, not into the captured file.
        std::fflush(stderr);
        // Keeps the real standard error so it can be put back. Nothing may leave the loop body
        // between here and the restore, or the rest of the run would print into the file.
        int saved = ::dup(2);
        int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 2);
        DecodedImage image;
        std::string error;
        bool decoded = decodeImage(c.bytes.data(), c.bytes.size(), image, error);
        // Flushed while descriptor 2 still points at the file; later, the library's text would
        // escape the check.
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        ::close(file);
        std::ifstream in(captured);
        // The empty braces make the end-of-stream iterator, so the whole file is read.
        std::string printed((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(printed, "");
        EXPECT_FALSE(decoded);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ImageDecoderTest, DecodesOnOtherThreadsAtOnce) {
    std::vector<uint8_t> png = encode(Format::Png);
    // One slot per thread, and the vector never changes size while they run, so no lock is needed.
    // The lambda's `w` refers to the element itself, not to the loop.
    std::vector<int> widths(4, 0);
    std::vector<std::thread> threads;
    for (int& w : widths)
        threads.emplace_back([&png, &w] {
            for (int i = 0; i < 20; ++i) {
                DecodedImage image;
                std::string error;
                // A failed decode leaves the slot at 0, which the comparison after the joins
                // reports from the main thread.
                if (!decodeImage(png.data(), png.size(), image, error)) return;
            }
            DecodedImage image;
            std::string error;
            if (decodeImage(png.data(), png.size(), image, error)) w = image.width;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(widths, std::vector<int>(4, kW));
}

TEST(ImageDecoderTest, WithoutADecoderNothingDecodesAndTexturesFailCleanly) {
    TempDir dir;
    std::string path = dir.file("p.png");
    std::vector<uint8_t> png = encode(Format::Png);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Shows that the file itself loads, so the null further down can only come from the missing
    // decoder.
    ASSERT_NE(Texture::createFromFile(path), nullptr);

    sdl::SdlImageDecoder::uninstall();
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(decodeImage(png.data(), png.size(), image, error));
    EXPECT_EQ(error, "no picture decoder is installed");
    EXPECT_EQ(Texture::createFromFile(path), nullptr);
    // Later tests need the decoder again. Only non-fatal checks stand between removal and this
    // line, so a failure there cannot skip it.
    ASSERT_TRUE(sdl::SdlImageDecoder::install());

    EXPECT_EQ(Texture::createFromFile(dir.file("missing.png")), nullptr);
}

TEST(ImageDecoderTest, TextureKeepsTheDecodedPixelsAndName) {
    std::vector<uint8_t> png = encode(Format::Png);
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(decodeImage(png.data(), png.size(), image, error)) << error;
    // Copied first, because the image is moved into the texture on the next line.
    std::vector<uint8_t> pixels = image.rgba;
    RefPtr<Texture> texture = Texture::createFromImage(std::move(image), "page/picture.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelWidth(), kW);
    EXPECT_EQ(texture->pixels(), pixels);
    EXPECT_EQ(texture->path(), "page/picture.png");
    // A 3 x 3 picture needs 36 bytes; with 3 the size does not fit, and no texture is made.
    EXPECT_EQ(Texture::createFromImage(DecodedImage{3, 3, {1, 2, 3}}), nullptr);
}

} // namespace
