/*
 * Turns PNG or JPEG bytes into tightly packed RGBA rows, four bytes a pixel. The decoder is chosen
 * by the leading bytes: with libpng built in, PNG data goes straight to it, and the rest passes
 * through SDL_image and a conversion to RGBA32. One decoder object without fields serves the
 * process, and install has to load the codec libraries before loader threads call decode. Decoding
 * failures come back as text in the error argument instead of being logged.
 */
#include "engine/backends/sdl/SdlImageDecoder.h"

#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef KURI_HAVE_LIBPNG
#include <png.h>
#endif
#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace engine::sdl {
namespace {

// Static storage keeps the pointer that install hands out valid, and uninstall recognises its own
// decoder by this address.
const SdlImageDecoder gDecoder;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

#ifdef KURI_HAVE_LIBPNG
// libpng's simplified reader keeps its warnings and errors in the image
// (SDL_image's use of libpng prints them on standard error, past the log).
bool decodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = std::string("not a readable PNG picture: ") + image.message;
        return false;
    }
    // Asking for RGBA makes libpng expand palette, grey and 16-bit pictures to four bytes a pixel,
    // so a 3 x 2 picture needs 3 * 2 * 4 = 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without gaps, which is the layout the buffer was sized for.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = std::string("not a readable PNG picture: ") + image.message;
        png_image_free(&image);
        out = {};
        return false;
    }
    // Decoding runs on loader threads; log lines are written on the frame loop's.
    if (image.warning_or_error & PNG_IMAGE_WARNING)
        MainThreadQueue::instance().post([message = std::string(image.message)] {
            logTag("texture", "a PNG picture: %s", message.c_str());
        });
    return true;
}
#endif

} // namespace

bool SdlImageDecoder::install() {
    // Loading the codec libraries is not thread-safe; done here, once, the
    // decoders find them loaded when loader threads call them.
    int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    int loaded = IMG_Init(wanted);
    if ((loaded & wanted) != wanted)
        logTag("texture", "picture decoders missing (%s): %s",
               (loaded & IMG_INIT_PNG) ? "JPEG" : "PNG", IMG_GetError());
    // One working format is enough to install; only when both are missing does this give up.
    if ((loaded & wanted) == 0) return false;
    ImageDecoder::install(&gDecoder);
    return true;
}

void SdlImageDecoder::uninstall() {
    // A decoder that someone else installed in the meantime is left in place.
    if (ImageDecoder::installed() == &gDecoder) ImageDecoder::install(nullptr);
}

bool SdlImageDecoder::decode(const uint8_t* data, size_t size, DecodedImage& image,
                             std::string& error) const {
    image = {};
    // The upper limit is there because SDL_RWFromConstMem takes its size as an int.
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        error = size == 0 ? "no bytes to decode" : "too many bytes to decode";
        return false;
    }
#ifdef KURI_HAVE_LIBPNG
    if (size >= 8 && png_sig_cmp(data, 0, 8) == 0) return decodePng(data, size, image, error);
#endif
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SurfacePtr loaded;
    // The format tests put the stream back where they found it, so the next test or the loader
    // starts at the first byte.
    if (IMG_isPNG(rw))
        loaded.reset(IMG_LoadPNG_RW(rw));
    else if (IMG_isJPG(rw))
        loaded.reset(IMG_LoadJPG_RW(rw));
    else {
        SDL_RWclose(rw);
        error = "not a PNG or JPEG picture";
        return false;
    }
    // The loaders leave the stream open, so it is closed here whether or not they succeeded.
    SDL_RWclose(rw);
    if (!loaded) {
        // SDL keeps its error text per thread.
        error = IMG_GetError();
        return false;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
    }
    // Frees the first surface before the output buffer is allocated, so that three copies of the
    // pixels never exist at once.
    loaded.reset();
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba.get());
    // Copied row by row because a surface's pitch may be larger than width * 4, while the output
    // has no padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba.get());
    return true;
}

} // namespace engine::sdl
