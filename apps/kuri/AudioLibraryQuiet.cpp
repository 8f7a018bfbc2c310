#include "apps/kuri/AudioLibraryQuiet.h"

#include <dlfcn.h>

namespace kuri {
namespace {

// snd_lib_error_handler_t
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void quietAudioLibraryErrors() {
    // SDL loads the library itself when it looks for an ALSA device; the
    // handler set here is on that same library. The handle is kept open
    // for the rest of the process, so the handler stays valid.
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    auto set = reinterpret_cast<SetAlsaErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&ignoreAlsaError);
}

} // namespace kuri
