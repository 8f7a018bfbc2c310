// GameApp's table of sound effects outside the play screen.
#include "App/GameApp.h"
#include "engine/audio/AudioEngine.h"

namespace {
constexpr const char* kEffects[] = {
    "click.mp3",     "kuri_cut_0.mp3", "kuri_cut_1.mp3", "kuri_cut_2.mp3", "kuri_fly.mp3",
    "kuri_fall.mp3", "kuri_split.mp3", "kuri_get.mp3",   "kuri_land.mp3",  "money.mp3",
    "oyaji.mp3",     "don.mp3",        "end_voice.mp3",
};
} // namespace

const char* GameApp::soundEffectFile(int id) {
    if (id < 0 || id >= static_cast<int>(std::size(kEffects))) return nullptr;
    return kEffects[id];
}

void GameApp::playSoundEffect(int id) {
    // The switch is read on every request, so turning it off takes effect at once.
    const char* file = soundEffectFile(id);
    if (!file || !getSeEnable()) return;
    engine::AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}
