/*
 * Plays effects through SDL_mixer, giving each play a free channel. Chunks start out in the
 * decoder when preloaded and move to chunks_ at first use, from where they are shared by later
 * plays and freed by unload() or the destructor. open() brings up the audio subsystem and the
 * mixer, and the destructor takes them down in reverse.
 */
#include "engine/backends/sdl/MixerAudio.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 1024;
} // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no audio subsystem: ") + SDL_GetError();
        return nullptr;
    }
    // MP3 support is optional at run time; a file the decoders cannot read
    // is reported when it is loaded.
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = std::string("cannot open an audio device: ") + Mix_GetError();
        // Undoes the steps that did succeed, as no object exists yet whose destructor would do it.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    audio->channels_ = Mix_AllocateChannels(kInitialChannels);
    return audio;
}

bool MixerAudio::install() {
    std::string why;
    std::unique_ptr<MixerAudio> audio = open(why);
    if (!audio) {
        logTag("audio", "%s; sound effects are silent", why.c_str());
        AudioEngine::instance().setDevice(nullptr);
        return false;
    }
    AudioEngine::instance().setDevice(std::move(audio));
    return true;
}

MixerAudio::~MixerAudio() {
    decoder_.reset(); // no decoding while the mixer closes
    // Playback is halted before the chunks it reads are freed, and they are freed while the mixer
    // is still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    std::string error;
    // Waits for a preload still in progress, or decodes right here when the path was not
    // requested.
    Mix_Chunk* loaded = decoder_->take(path, error);
    if (!loaded) {
        // insert() reports true only for a new entry, so a file that keeps failing is logged once.
        if (failed_.insert(path).second)
            logTag("audio", "cannot decode %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    chunks_.emplace(path, loaded);
    return loaded;
}

// True may mean only that decoding is queued; a failure then shows up when the effect is played.
bool MixerAudio::load(const std::string& path) {
    if (chunks_.contains(path) || decoder_->isRequested(path)) return true;
    if (failed_.contains(path)) return false;
    // Decoded on the decoder's thread; without one, here.
    return decoder_->request(path) || chunk(path) != nullptr;
}

void MixerAudio::unload(const std::string& path) {
    // The chunk may still be with the decoder or already in chunks_, so both are dealt with.
    decoder_->cancel(path);
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    // Freeing a chunk halts the channels still playing it.
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

int MixerAudio::freeChannel() {
    for (int i = 0; i < channels_; ++i)
        if (!Mix_Playing(i)) return i;
    if (channels_ >= kMaxChannels) return -1;
    int first = channels_;
    // Doubles the channels up to the limit. With 32 busy it asks for 64 and returns 32, the first
    // new index; if no more are granted the result is -1.
    channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
    return channels_ > first ? first : -1;
}

bool MixerAudio::play(const std::string& path, const EffectParams& params) {
    Mix_Chunk* c = chunk(path);
    if (!c) return false;
    int channel = freeChannel();
    if (channel < 0) {
        logTag("audio", "all %d channels are busy; %s not played", channels_, path.c_str());
        return false;
    }
    // A channel keeps its volume and panning from its previous play.
    float gain = std::clamp(params.gain, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    float pan = std::clamp(params.pan, -1.0f, 1.0f);
    // Only the side away from the pan is lowered: 0 gives 255 and 255, 0.5 gives 128 and 255, and
    // 1 gives 0 and 255.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - pan)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
    // The mixer counts extra repeats, so 0 plays once and -1 loops until halted.
    if (Mix_PlayChannel(channel, c, params.loop ? -1 : 0) < 0) {
        logTag("audio", "cannot play %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void MixerAudio::stopAll() {
    // -1 means every channel; music is separate and the decoded chunks stay loaded.
    Mix_HaltChannel(-1);
}

void MixerAudio::pauseMusic() {
    Mix_PauseMusic();
}

void MixerAudio::resumeMusic() {
    Mix_ResumeMusic();
}

int MixerAudio::playingCount() const {
    // Given -1, the mixer returns the number of playing channels instead of one channel's state.
    return Mix_Playing(-1);
}

} // namespace engine::sdl
