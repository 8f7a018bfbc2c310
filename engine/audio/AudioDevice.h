#pragma once

#include <string>

namespace engine {

/// How one effect is to be played.
struct EffectParams {
    bool loop = false;
    /// Playback rate, 1 = as recorded.
    float pitch = 1;
    /// -1 left .. 0 centre .. 1 right.
    float pan = 0;
    /// 0 silent .. 1 full volume.
    float gain = 1;
};

/// A sound output the audio front end drives. Paths are full paths that
/// exist; the front end has already resolved them through the search paths.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// A short name for log lines ("mixer", "null").
    virtual const char* name() const = 0;
    /// Decodes `path` and keeps it for later plays; false when it cannot.
    virtual bool load(const std::string& path) = 0;
    /// Forgets a loaded file (stopping its plays); unknown paths are ignored.
    virtual void unload(const std::string& path) = 0;
    /// Starts one play of `path`, loading it first when needed, without
    /// stopping any play already running. True when it plays.
    virtual bool play(const std::string& path, const EffectParams& params) = 0;
    virtual void stopAll() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
};

} // namespace engine
