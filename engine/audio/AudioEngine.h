#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// The sound effects and music channel the game uses. Files are found
/// through the FileUtils search paths. Every effect that plays is a "sound"
/// trace event carrying the name as asked for, whichever device is installed.
/// A missing file plays nothing and is logged once.
class AudioEngine {
public:
    /// The process-wide audio front end.
    static AudioEngine& instance();

    /// Installs the device that makes the sound; nullptr installs the silent
    /// built-in one (files are still checked and plays still traced).
    void setDevice(std::unique_ptr<AudioDevice> device);
    /// The installed device, or nullptr for the silent built-in one.
    AudioDevice* device() const { return device_.get(); }

    /// Loads `file` ahead of its first play.
    void preloadEffect(const std::string& file);
    /// Plays `file` once (or looping). Returns an id above zero for a play
    /// that started, 0 when nothing plays. Pitch may be approximated or
    /// ignored by the device.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                        float gain = 1);
    void unloadEffect(const std::string& file);
    void stopAllEffects();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

private:
    AudioEngine() = default;
    /// The full path of `file`, or nullptr when it does not exist (logged
    /// the first time). Answers from memory while the search paths stay.
    const std::string* resolve(const std::string& file);

    std::unique_ptr<AudioDevice> device_;
    unsigned nextId_ = 1;
    // Resolved names, valid for the root and search paths they were found under.
    std::unordered_map<std::string, std::string> paths_;
    std::string pathsRoot_;
    std::vector<std::string> pathsSearch_;
};

} // namespace engine
