#include "engine/backends/headless/NullAudio.h"

namespace engine::headless {

bool NullAudio::load(const std::string& path) {
    loaded_.insert(path);
    return true;
}

void NullAudio::unload(const std::string& path) {
    loaded_.erase(path);
}

bool NullAudio::play(const std::string& path, const EffectParams&) {
    // A play loads its file on first use, as a real device does.
    if (!loaded_.count(path)) loaded_.insert(path);
    ++plays_;
    ++playing_;
    return true;
}

} // namespace engine::headless
