#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/backends/sdl/MixerAudio.h"

#include <memory>
#include <string>

namespace kuri {

/// The mixer in a page whose audio can be stopped. Left running, the page's
/// audio mixes silence all the time, a still screen's largest cost; so
/// while the game sleeps and nothing plays, quieten() stops it, and the next
/// play (or music resumed) starts it again first. The first touch still
/// starts it as before (browsers allow no earlier start).
class PageAudio : public engine::AudioDevice {
public:
    explicit PageAudio(std::unique_ptr<engine::sdl::MixerAudio> mixer) : mixer_(std::move(mixer)) {}

    const char* name() const override { return mixer_->name(); }
    bool load(const std::string& path) override { return mixer_->load(path); }
    void unload(const std::string& path) override { mixer_->unload(path); }
    bool play(const std::string& path, const engine::EffectParams& params) override;
    void stopAll() override { mixer_->stopAll(); }
    void pauseMusic() override { mixer_->pauseMusic(); }
    void resumeMusic() override;

    /// Stops the page's audio when nothing plays: true then, false while a
    /// play goes on (ask again later).
    bool quieten();

private:
    std::unique_ptr<engine::sdl::MixerAudio> mixer_;
};

} // namespace kuri
