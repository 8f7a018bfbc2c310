/*
 * Keeps sprite frames by name in one process-wide map, which the cache object, itself without
 * state, reads and changes.
 */
#include "engine/render/SpriteFrame.h"

#include <string>
#include <unordered_map>

namespace engine {
namespace {
std::unordered_map<std::string, RefPtr<SpriteFrame>>& frames() {
    // Never deleted, so the map does not release its frames during static destruction at exit.
    static auto* map = new std::unordered_map<std::string, RefPtr<SpriteFrame>>();
    return *map;
}
} // namespace

RefPtr<SpriteFrame> SpriteFrame::create(Texture* texture, Rect rect) {
    return RefPtr<SpriteFrame>::adopt(new SpriteFrame(texture, rect));
}

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name) {
    // A null frame leaves an existing entry alone; a repeated name replaces it.
    if (frame) frames()[name] = std::move(frame);
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames().find(name);
    // The pointer is borrowed: removing the entry may free the frame unless the caller holds a
    // reference.
    return it == frames().end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames().erase(name);
}
void SpriteFrameCache::removeAll() {
    frames().clear();
}

} // namespace engine
