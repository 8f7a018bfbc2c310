#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/backends/sdl/EffectDecoder.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct Mix_Chunk;

namespace engine::sdl {

/// Sound through SDL2_mixer: every effect plays on a channel of its own
/// (more channels are allocated when all are busy, so a new effect never
/// cuts an older one), decoded chunks are kept per file, pan and gain are
/// applied per channel. A preloaded effect is decoded on a thread of its
/// own and waited for only if it is played before it is ready. Pitch is ignored: the mixer has no
/// rate control and the game only ever asks for 1.
class MixerAudio : public AudioDevice {
public:
    /// Opens the default output device; nullptr when there is none to open,
    /// with the reason in `why`. Logs nothing, so it may run on any thread.
    static std::unique_ptr<MixerAudio> open(std::string& why);
    /// Installs an opened mixer into AudioEngine, or the silent device when
    /// the mixer cannot open one. True when real sound is on.
    static bool install();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    const char* name() const override { return "mixer"; }
    bool load(const std::string& path) override;
    void unload(const std::string& path) override;
    bool play(const std::string& path, const EffectParams& params) override;
    void stopAll() override;
    void pauseMusic() override;
    void resumeMusic() override;

    /// Channels currently allocated.
    int channelCount() const { return channels_; }
    /// Channels that are playing right now.
    int playingCount() const;

private:
    MixerAudio() = default;
    Mix_Chunk* chunk(const std::string& path);
    /// A channel that plays nothing, allocating more when all are busy; -1
    /// when none can be had.
    int freeChannel();

    std::unique_ptr<EffectDecoder> decoder_ = std::make_unique<EffectDecoder>();
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_set<std::string> failed_; // files logged as undecodable
    int channels_ = 0;
};

} // namespace engine::sdl
