#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

struct Mix_Chunk;

namespace engine::sdl {

/// Decodes sound files into mixer chunks on a thread of its own, so that a
/// screen preloading its effects does not hold up its frame (a phone's
/// browser decodes an MP3 slowly). The mixer must be open while it lives.
class EffectDecoder {
public:
    EffectDecoder() = default;
    /// Stops decoding, joins its thread and frees every chunk not taken.
    ~EffectDecoder();
    EffectDecoder(const EffectDecoder&) = delete;
    EffectDecoder& operator=(const EffectDecoder&) = delete;

    /// Queues `path` for decoding unless it is queued or decoded already.
    /// False when no thread could be started (take() then decodes in place).
    bool request(const std::string& path);
    /// Whether `path` is queued, being decoded or decoded and not taken.
    bool isRequested(const std::string& path) const;
    /// The chunk for a requested `path`, waiting for its decoding if need
    /// be; the caller owns it. nullptr, with the reason in `error`, when it
    /// cannot be decoded. A path never requested is decoded here and now.
    Mix_Chunk* take(const std::string& path, std::string& error);
    /// Forgets a requested `path`; its chunk is freed once decoded.
    void cancel(const std::string& path);

    /// Decodes one file on the calling thread (what the thread runs).
    static Mix_Chunk* decode(const std::string& path, std::string& error);

private:
    struct Result {
        bool done = false;
        bool cancelled = false;
        Mix_Chunk* chunk = nullptr;
        std::string error;
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::map<std::string, Result> results_;
    std::thread thread_;
    bool stopping_ = false;
};

} // namespace engine::sdl
