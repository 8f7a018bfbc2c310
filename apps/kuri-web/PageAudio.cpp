#include "apps/kuri-web/PageAudio.h"

#include <emscripten.h>

namespace kuri {
namespace {

// clang-format off: the bodies are JavaScript.
EM_JS(void, kuri_page_audio, (int on), { Module.kuri.audio(!!on); });
// clang-format on

} // namespace

bool PageAudio::play(const std::string& path, const engine::EffectParams& params) {
    kuri_page_audio(1);
    return mixer_->play(path, params);
}

void PageAudio::resumeMusic() {
    kuri_page_audio(1);
    mixer_->resumeMusic();
}

bool PageAudio::quieten() {
    if (mixer_->playingCount() > 0) return false;
    kuri_page_audio(0);
    return true;
}

} // namespace kuri
