/*
 * Decodes sound files on one worker thread and hands the finished chunks to whoever takes them.
 * request() adds an entry to results_ and a path to queue_; run() decodes the path and fills in
 * the entry, and take() waits for that and removes it. One mutex guards this state, and one
 * condition variable signals both new work and finished results.
 */
#include "engine/backends/sdl/EffectDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <system_error>

namespace engine::sdl {

EffectDecoder::~EffectDecoder() {
    {
        // Setting the flag under the lock keeps the worker from missing it between its check and
        // its sleep. The lock must be released before the join, because a worker in the middle of
        // a decode needs it to finish.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (auto& [path, result] : results_)
        if (result.chunk) Mix_FreeChunk(result.chunk);
}

Mix_Chunk* EffectDecoder::decode(const std::string& path, std::string& error) {
    // The file is opened and closed here: the mixer leaks its own handle
    // when a file cannot be decoded.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file) SDL_RWclose(file);
    if (!chunk) error = Mix_GetError();
    return chunk;
}

bool EffectDecoder::request(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (results_.contains(path)) return true;
    if (!thread_.joinable()) {
        // The thread starts with the first request. If that fails no entry has been made, so
        // take() decodes the file itself.
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    results_[path];
    queue_.push_back(path);
    // The worker and callers of take() wait on the same variable, so waking just one could wake
    // the wrong one.
    changed_.notify_all();
    return true;
}

bool EffectDecoder::isRequested(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = results_.find(path);
    return it != results_.end() && !it->second.cancelled;
}

Mix_Chunk* EffectDecoder::take(const std::string& path, std::string& error) {
    std::unique_lock lock(mutex_);
    auto it = results_.find(path);
    if (it == results_.end() || it->second.cancelled) {
        // Decoding can be slow, so it runs without holding up the worker or other callers.
        lock.unlock();
        return decode(path, error);
    }
    changed_.wait(lock, [&] { return it->second.done; });
    Mix_Chunk* chunk = it->second.chunk;
    error = std::move(it->second.error);
    results_.erase(it);
    return chunk;
}

void EffectDecoder::cancel(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = results_.find(path);
    if (it == results_.end()) return;
    if (it->second.done) {
        if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
        results_.erase(it);
    } else {
        // The path is still queued or being decoded, so it is only marked; run() frees the chunk
        // and removes the entry.
        it->second.cancelled = true;
    }
}

void EffectDecoder::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::string path = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        std::string error;
        Mix_Chunk* chunk = decode(path, error);
        lock.lock();
        // Looked up afresh, since the entry may have been cancelled while the lock was released.
        auto it = results_.find(path);
        if (it == results_.end() || it->second.cancelled) {
            if (chunk) Mix_FreeChunk(chunk);
            if (it != results_.end()) results_.erase(it);
            continue;
        }
        it->second = {true, false, chunk, std::move(error)};
        changed_.notify_all();
    }
}

} // namespace engine::sdl
