#include "engine/render/TextureCache.h"

#include "engine/files/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/render/ImageSize.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {
namespace {

// Larger pictures load at once, where the decoder's own limits apply, rather
// than have a placeholder of a size only their header claims.
constexpr int64_t kMaxBackgroundPixels = int64_t{4096} * 4096;

/// The thread that decodes background loads. It only reads files and
/// decodes; answers wait in its done list, and a wake-up posted to the
/// main-thread queue has the frame-loop thread collect them. Made after that
/// queue, so it is joined before the queue goes at exit.
class Loader {
public:
    struct Answer {
        uint64_t id = 0;
        DecodedImage image;
        bool ok = false;
        std::string error;
    };

    static Loader& instance() {
        MainThreadQueue::instance();
        static Loader loader;
        return loader;
    }

    /// Frame-loop thread: decodes `path` for load `id`.
    void start(uint64_t id, std::string path) {
        MainThreadQueue::instance().beginPending();
        std::lock_guard lock(mutex_);
        jobs_.push_back({id, std::move(path)});
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_one();
    }

    /// The answers ready so far, in the order they were made.
    std::vector<Answer> takeAnswers() {
        std::lock_guard lock(mutex_);
        return std::exchange(done_, {});
    }

    /// Waits until every job started so far has its answer (at most
    /// `timeout`); false when time ran out.
    bool waitForJobs(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && !busy_; });
    }

    ~Loader() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    struct Job {
        uint64_t id;
        std::string path;
    };

    Loader() = default;

    void run() {
        for (;;) {
            Answer answer;
            std::string path;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (stop_) return;
                answer.id = jobs_.front().id;
                path = std::move(jobs_.front().path);
                jobs_.pop_front();
                busy_ = true;
            }
            answer.ok = decodeImageFile(path, answer.image, answer.error);
            {
                std::lock_guard lock(mutex_);
                done_.push_back(std::move(answer));
            }
            auto& queue = MainThreadQueue::instance();
            queue.post([] { TextureCache::instance().collectLoads(); });
            queue.endPending();
            // Only now idle: a reset of the queue after waitForJobs() cannot
            // meet a late wake-up or pending count of this job.
            {
                std::lock_guard lock(mutex_);
                busy_ = false;
            }
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::vector<Answer> done_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace

TextureCache& TextureCache::instance() {
    static TextureCache* cache = new TextureCache();
    return *cache;
}

Texture* TextureCache::addImage(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    // A hostile or broken picture costs one decode and one log line, not one a call.
    if (failed_.contains(name)) return nullptr;
    std::string full = FileUtils::instance().fullPathForFilename(name);
    if (full.empty()) {
        logWarning("texture", "picture not found: %s", name.c_str());
        return nullptr;
    }
    if (decodeOnUse_) {
        int width = 0, height = 0;
        if (readImageSize(full, width, height) && int64_t{width} * height <= kMaxBackgroundPixels)
            if (RefPtr<Texture> texture = Texture::createDecodedOnUse(width, height, full, name)) {
                Texture* raw = texture.get();
                textures_.emplace(name, std::move(texture));
                return raw;
            }
    }
    if (background_ > 0)
        if (Texture* texture = startLoad(name, full)) return texture;
    RefPtr<Texture> texture = Texture::createFromFile(full, name);
    if (!texture) {
        failed_.insert(name);
        return nullptr;
    }
    Texture* raw = texture.get();
    textures_.emplace(name, std::move(texture));
    return raw;
}

void TextureCache::prefetch(const std::vector<std::string>& names) {
    ++background_;
    for (const std::string& name : names)
        addImage(name);
    --background_;
}

Texture* TextureCache::startLoad(const std::string& name, const std::string& path) {
    int width = 0, height = 0;
    if (!readImageSize(path, width, height) || int64_t{width} * height > kMaxBackgroundPixels)
        return nullptr;
    RefPtr<Texture> texture = Texture::createFromPixels(
        width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4), name);
    if (!texture) return nullptr;
    Texture* raw = texture.get();
    textures_.emplace(name, std::move(texture));
    uint64_t id = nextLoad_++;
    loads_.emplace(id, Load{name, path, WeakRef<Texture>(raw)});
    Loader::instance().start(id, path);
    return raw;
}

void TextureCache::collectLoads() {
    if (loads_.empty()) return;
    for (Loader::Answer& answer : Loader::instance().takeAnswers())
        finishLoad(answer.id, std::move(answer.image), answer.ok, answer.error);
}

void TextureCache::finishLoads() {
    if (loads_.empty()) return;
    if (!Loader::instance().waitForJobs(std::chrono::seconds(10)))
        logTag("texture", "pictures still loading after 10 s");
    collectLoads();
}

void TextureCache::finishLoad(uint64_t id, DecodedImage image, bool ok, const std::string& error) {
    auto it = loads_.find(id);
    if (it == loads_.end()) return;
    Load load = std::move(it->second);
    loads_.erase(it);
    Texture* texture = load.texture.get();
    if (!texture) return; // dropped by the cache and by every sprite meanwhile
    if (ok && (image.width != texture->pixelWidth() || image.height != texture->pixelHeight()))
        ok = false;
    if (!ok) {
        // Sprites keep the transparent texture; the name is not decoded again.
        logTag("texture", "cannot load picture %s: %s", load.name.c_str(),
               error.empty() ? "its size differs from its header" : error.c_str());
        if (textureForKey(load.name) == texture) textures_.erase(load.name);
        failed_.insert(load.name);
        return;
    }
    texture->replacePixels(image.width, image.height, std::move(image.rgba), load.path);
}

std::vector<std::string> TextureCache::names() const {
    std::vector<std::string> out;
    out.reserve(textures_.size());
    for (const auto& entry : textures_)
        out.push_back(entry.first);
    return out;
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    textures_.erase(name);
}

void TextureCache::removeTexture(Texture* texture) {
    std::erase_if(textures_, [&](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    failed_.clear();
}

} // namespace engine
