// The picture size read from a file's header, against what the decoder
// makes of the same file, and the files whose header tells no size.

#include "engine/render/ImageSize.h"

#include "PictureFiles.h"
#include "engine/render/ImageDecoder.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

// Each picture is measured twice, by the header reader and by the full decode, and both results
// are held against the size it was made with.
TEST(ImageSize, HeaderAgreesWithTheDecoder) {
    PictureFiles files;
    // No case but the last has equal sides, so swapped width and height would show. The heights
    // 300 and 260 do not fit in one byte (300 is 1 * 256 + 44), so a reader that took only the low
    // byte would fail too.
    struct Case {
        const char* name;
        int width, height;
    } cases[] = {{"wide.png", 13, 7},
                 {"tall.png", 3, 300},
                 {"wide.jpg", 13, 7},
                 {"tall.jpg", 5, 260},
                 {"one.png", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = files.picture(c.name, c.width, c.height);
        // An empty path means the picture could not be made, which says nothing about the reader.
        ASSERT_FALSE(path.empty()) << IMG_GetError();
        int w = 0, h = 0;
        ASSERT_TRUE(readImageSize(path, w, h));
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(decodeImageFile(path, image, error)) << error;
        EXPECT_EQ(w, image.width);
        EXPECT_EQ(h, image.height);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST(ImageSize, NoSizeFromFilesThatDoNotTellIt) {
    PictureFiles files;
    std::string png = files.picture("whole.png", 9, 4);
    std::string jpg = files.picture("whole.jpg", 9, 4);
    ASSERT_FALSE(png.empty() || jpg.empty()) << IMG_GetError();
    // The eight bytes a PNG starts with. The hand-made PNGs below follow them with a chunk: four
    // bytes of length, four of type, then data.
    const std::string signature = "\x89PNG\r\n\x1a\n";
    // The explicit lengths 4 and 16 keep the zero bytes, at which a plain literal would end. The
    // zero-width file's 16 bytes are a length of 13, IHDR, width 0 and height 5.
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", files.path("missing.png")},
        {"empty", files.file("empty.png", "")},
        {"text", files.file("text.png", "not a picture at all, just words")},
        {"PNG cut inside its header", files.truncated("cut.png", png, 20)},
        {"PNG without IHDR first",
         files.file("nohdr.png",
                    signature + std::string("\0\0\0\x0d", 4) + "IDAT" + std::string(13, '\1'))},
        {"PNG of zero width",
         files.file("zero.png", signature + std::string("\0\0\0\x0dIHDR\0\0\0\0\0\0\0\x05", 16) +
                                    std::string(5, '\0'))},
        {"JPEG cut before its frame", files.truncated("cut.jpg", jpg, 12)},
        {"JPEG whose data starts before a frame", files.file("sos.jpg", "\xff\xd8\xff\xda\0\x02")},
        {"JPEG with a bad segment length", files.file("len.jpg", "\xff\xd8\xff\xe0\0\x01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int w = -1, h = -1;
        EXPECT_FALSE(readImageSize(c.path, w, h));
    }
}

} // namespace
