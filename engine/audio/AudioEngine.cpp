/*
 * Routes effect and music calls to the current device, first turning file names into full paths
 * through a cache. The cache holds while the resource root and search paths stay the same. With no
 * device set, playEffect still traces a file it finds and returns an id, while the other calls
 * leave nothing playing.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/files/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"

namespace engine {

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

void AudioEngine::setDevice(std::unique_ptr<AudioDevice> device) {
    // Plays on the old device end before it is replaced.
    if (device_) device_->stopAll();
    device_ = std::move(device);
}

const std::string* AudioEngine::resolve(const std::string& file) {
    const FileUtils& files = FileUtils::instance();
    // A name may resolve differently under a new root or search list, so all cached results,
    // missing files included, are dropped.
    if (pathsRoot_ != files.resourceRoot() || pathsSearch_ != files.searchPaths()) {
        paths_.clear();
        pathsRoot_ = files.resourceRoot();
        pathsSearch_ = files.searchPaths();
    }
    auto it = paths_.find(file);
    if (it == paths_.end()) {
        // Missing files are remembered as empty paths, so they are logged once.
        it = paths_.emplace(file, files.fullPathForFilename(file)).first;
        if (it->second.empty()) logTag("audio", "sound file not found: %s", file.c_str());
    }
    // Points into paths_, so it is good only until a later call clears the cache.
    return it->second.empty() ? nullptr : &it->second;
}

void AudioEngine::preloadEffect(const std::string& file) {
    const std::string* path = resolve(file);
    if (path && device_ && !device_->load(*path))
        logTag("audio", "cannot load sound %s (%s)", file.c_str(), device_->name());
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
    const std::string* path = resolve(file);
    if (!path) return 0;
    // A failed play returns before the trace and uses up no id.
    if (device_ && !device_->play(*path, {loop, pitch, pan, gain})) return 0;
    trace::sound(file);
    unsigned id = nextId_++;
    // 0 means failure to the caller, so the counter skips it when it wraps round.
    if (nextId_ == 0) nextId_ = 1;
    return id;
}

void AudioEngine::unloadEffect(const std::string& file) {
    const std::string* path = resolve(file);
    if (path && device_) device_->unload(*path);
}

void AudioEngine::stopAllEffects() {
    if (device_) device_->stopAll();
}

void AudioEngine::pauseBackgroundMusic() {
    if (device_) device_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (device_) device_->resumeMusic();
}

} // namespace engine
