#pragma once

#include "engine/audio/AudioDevice.h"

#include <string>
#include <unordered_set>

namespace engine::headless {

/// The simulator's audio device: makes no sound, but keeps the set of
/// loaded files and counts plays so tests can see what would have sounded.
/// Nothing it plays ever ends on its own.
class NullAudio : public AudioDevice {
public:
    const char* name() const override { return "null"; }
    bool load(const std::string& path) override;
    void unload(const std::string& path) override;
    bool play(const std::string& path, const EffectParams& params) override;
    void stopAll() override { playing_ = 0; }
    void pauseMusic() override { musicPaused_ = true; }
    void resumeMusic() override { musicPaused_ = false; }

    bool isLoaded(const std::string& path) const { return loaded_.count(path) != 0; }
    size_t loadedCount() const { return loaded_.size(); }
    /// Plays started since creation.
    int playCount() const { return plays_; }
    /// Plays started since the last stopAll().
    int playingCount() const { return playing_; }
    bool isMusicPaused() const { return musicPaused_; }

private:
    std::unordered_set<std::string> loaded_;
    int plays_ = 0;
    int playing_ = 0;
    bool musicPaused_ = false;
};

} // namespace engine::headless
